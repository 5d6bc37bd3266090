#pragma once
// The UI's frame work: once in the draw phase the overlay canvases go onto the draw list after
// every camera (the toast overlay last, above everything), and once in the input step pointers
// are hit-tested and their events sent. Canvases a camera shows are drawn in that camera's pass
// among the sprites, through the same walk.
//
// Drawing and hit testing read one list of graphics, built by one traversal: canvases shown by
// cameras first (cameras by depth, then sorting layer, order and hierarchy), then overlay
// canvases by sorting order (ties in hierarchy order); inside each canvas parents before
// children and siblings by index. Hit testing reads that list backwards, so what is drawn on top
// is hit first. Main thread.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {
class Camera;
class GameObject;
class QuadSink;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

struct UiGraphic {
    const Graphic* graphic;
    float alpha;            // the groups' alphas; the graphic's own colour multiplies in
    bool blocks;            // a raycast target under groups that all block
    bool clipped;           // cut to `clip` by the masks above
    ClipRect clip;          // world units
    const Camera* camera;   // the camera its canvas is seen through; null for overlay canvases
};

class UiSystem {
public:
    static constexpr float kDragThreshold = 10;  // logical pixels from the press

    // Draws and dispatches for `world` from now on, the world attached last being the one served.
    // Attach after the input system, so pointers are read after the input step brought them up
    // to date.
    static void Attach(World& world);

    // Every active graphic in draw order.
    static void Collect(World& world, std::vector<UiGraphic>& out);
    // Appends the overlay canvases' quads to the list, then the toast.
    static void Draw(World& world, DrawList& list);
    // A canvas a camera draws: its graphics (not those of nested canvases sorted apart) in world
    // units.
    static void EmitCanvas(const Canvas& canvas, QuadSink& sink);
    // The top-most raycast target under a logical screen point, or null.
    static GameObject* HitTest(World& world, Vec2 screenPoint);
    static bool IsPointerOverUi(World& world, Vec2 screenPoint) { return HitTest(world, screenPoint) != nullptr; }

    // The toast the last drawn frame showed; empty when none.
    static const std::string& DrawnToast();
    // The rounded box behind a toast.
    static constexpr const char* kToastBoxSprite = "ui/toast";
};

}  // namespace engine::ui
