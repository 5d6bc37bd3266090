#pragma once
// The UI's frame work: once in the draw phase the overlay canvases go onto the draw list after
// every camera, and once in the input step pointers are hit-tested and their events sent.
// Both walk the same list of graphics, built by one traversal: canvases by sorting order (ties in
// hierarchy order), then inside each canvas parents before children and siblings by index.
// Hit testing reads that list backwards, so what is drawn on top is hit first. Main thread.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {

class Image;

struct UiGraphic {
    const Image* image;
    float alpha;    // the groups' alphas times the image's
    bool blocks;    // a raycast target under groups that all block
};

class UiSystem {
public:
    static constexpr float kDragThreshold = 10;  // logical pixels from the press

    // Draws and dispatches for `world` from now on, the world attached last being the one served.
    // Attach after the input system, so pointers are read after the input step brought them up
    // to date.
    static void Attach(World& world);

    // Every active image in draw order.
    static void Collect(World& world, std::vector<UiGraphic>& out);
    // Appends the overlay canvases' quads to the list.
    static void Draw(World& world, DrawList& list);
    // The top-most raycast target under a logical screen point, or null.
    static GameObject* HitTest(World& world, Vec2 screenPoint);
    static bool IsPointerOverUi(World& world, Vec2 screenPoint) { return HitTest(world, screenPoint) != nullptr; }
};

}  // namespace engine::ui
