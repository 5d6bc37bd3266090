#pragma once
// The root of a UI tree. An overlay canvas covers the logical screen after every camera has
// drawn: canvas units are logical pixels divided by the scale factor, so with a CanvasScaler the
// layout keeps its proportions on any screen shape. Overlay canvases draw by sorting order.
//
// A canvas inside another canvas is laid out, drawn and hit like any rect under its root.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class CanvasRenderMode { ScreenSpaceOverlay };

class Canvas : public Component {
public:
    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // No canvas above it.
    bool IsRootCanvas() const;
    // Logical pixels per canvas unit: the scaler's, or 1 without one.
    float ScaleFactor() const;
    // The root canvas's rect size in canvas units: the screen over the scale factor.
    Vec2 CanvasSize() const;
    // For the rect transform: centres a root canvas on the screen at its scale factor.
    void PlaceOnScreen() const;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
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
