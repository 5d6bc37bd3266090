#pragma once
// UI rectangles as world points, and setting a rectangle's size whatever its anchors.

#include "engine/core/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace Vorrendal {

class CanvasUtils {
public:
    CanvasUtils() = delete;

    // The centre of the rectangle in world coordinates, from its four world corners: on an
    // overlay canvas in logical pixels, on a camera or world canvas in world units.
    static engine::Vec2 CanvasToWorldPoint(const engine::ui::RectTransform* rt);

    // Sizes the rectangle in its own units, keeping its anchors (a stretched axis keeps
    // following its parent, offset by the difference).
    static void SetSize(engine::ui::RectTransform* rt, engine::Vec2 size);
    static void SetWidth(engine::ui::RectTransform* rt, float width);
    static void SetHeight(engine::ui::RectTransform* rt, float height);
};

}  // namespace Vorrendal
