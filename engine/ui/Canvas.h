#pragma once
// The root of a UI tree, in one of three modes:
//   - ScreenSpaceOverlay: covers the logical screen after every camera has drawn; canvas units are
//     logical pixels divided by the scale factor, world units are logical pixels. Overlay
//     canvases draw by sorting order, ties in hierarchy order.
//   - ScreenSpaceCamera: laid out like an overlay canvas but placed in its camera's view, planeDistance
//     in front of it, so its world corners are the camera's visible rectangle in world units. Its
//     camera alone draws it, sorted among the sprites by sorting layer and order. Without a
//     camera it draws as an overlay.
//   - WorldSpace: the rect transform keeps its own size and the object its own place, in world
//     units; every camera that sees its layer draws it like a sprite. Pointers reach it through
//     its world camera, or the main camera when none is set.
// A canvas inside another is laid out like any rect and draws as part of its parent, unless it
// overrides sorting: then it takes its own sorting order (and sorting layer under a camera).
// A canvas is a renderer only so that cameras can draw it; overlay canvases hand cameras nothing.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Renderer {
public:
    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    // The camera of a ScreenSpaceCamera canvas; for WorldSpace the camera pointers are read through.
    Camera* WorldCamera() const { return camera_.Get(); }
    void SetWorldCamera(Camera* camera) { camera_ = camera; }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    // No canvas above it.
    bool IsRootCanvas() const;
    // The root canvas of its tree (itself when root).
    const Canvas* RootCanvas() const;
    // Draws as a unit of its own: a root, or a nested canvas that overrides sorting.
    bool IsSortingUnit() const { return overrideSorting_ || IsRootCanvas(); }
    // The camera its tree is drawn and hit through: null for overlay trees (and a camera
    // canvas without a live camera), the set or main camera for world space.
    const Camera* ViewCamera() const;
    // Drawn in the overlay pass: an overlay tree, or a camera tree without a live camera.
    bool DrawsAsOverlay() const;

    // Logical pixels per canvas unit: the root's scaler's, or 1 without one.
    float ScaleFactor() const;
    // The root canvas's rect size in canvas units: the screen over the scale factor.
    Vec2 CanvasSize() const;
    // Whether the rect transform takes its rect from the screen (overlay and camera roots).
    bool FillsScreen() const;
    // For the rect transform: centres a screen-filling root on the screen (overlay) or in its
    // camera's view (camera), at its scale factor.
    void PlaceOnScreen() const;

    void EmitQuads(QuadSink& sink) const override;
    bool DrawnBy(const Camera& camera) const override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> camera_;
    float planeDistance_ = 100;
    bool overrideSorting_ = false;
};

// Scales a canvas from a reference resolution: the layout is made for 1080 x 1920 and expands on
// other shapes, by the smaller of the two ratios, so nothing made for the reference leaves the
// screen and the longer side gains room.
class CanvasScaler : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }
    // Logical pixels per canvas unit on the current screen.
    float ScaleFactor() const;

private:
    Vec2 reference_ = kReferenceResolution;
};

}  // namespace engine::ui
