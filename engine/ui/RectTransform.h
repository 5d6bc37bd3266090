#pragma once
// Layout of a UI object inside its parent's rectangle. Anchors (0..1 of the parent's rect) pick a
// reference area; the pivot (0..1 of the object's own rect) is the point placed at the anchored
// position from that area and the point scale and rotation turn about. Stretched anchors make the
// size follow the parent, with sizeDelta added; offsets are the edges' distances from the anchors.
//
// The layout drives the object's local x and y; z, rotation and scale stay the object's own. A
// root under a Canvas takes the canvas's rect, which follows the screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// A rectangle in an object's local units: its lower-left corner and size.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const UiRect&) const = default;
};

struct WorldCorners {
    Vec3 bottomLeft, topLeft, topRight, bottomRight;
};

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
    void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }

    // The lower-left edge's distance from the lower-left anchor, and the upper-right likewise.
    Vec2 OffsetMin() const { return anchoredPosition_ - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y}; }
    Vec2 OffsetMax() const;
    // Moves one edge only: the other stays where it is.
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);

    // The parent's rect in the parent's local units: the canvas's for a root under a canvas,
    // empty at the origin for an object whose parent has no rect transform.
    UiRect ParentRect() const;
    // This object's rect in its local units, the pivot at the origin.
    UiRect Rect() const;
    // The rect's corners through the object's world transform (scale and rotation included).
    WorldCorners GetWorldCorners() const;

    // Writes the layout into the object's local position, for this object and the chain of rect
    // transforms above it. The queries above do it themselves.
    void ApplyLayout() const;
    // This object only, for walks that go top down and have placed the parent already.
    void ApplyOwnLayout() const;

private:

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine::ui
