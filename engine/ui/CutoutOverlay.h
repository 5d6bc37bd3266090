#pragma once
// A spotlight: fills its rect with a colour except a hole, round or a rounded rectangle, at a
// movable centre. Pointers inside the hole pass through to whatever lies below; everywhere else
// on the rect they are blocked. The hole's shape is painted once per size and radius, so moving
// the hole costs nothing but the quads.

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class CutoutShape { Circle, RoundedRect };

class CutoutOverlay : public Graphic {
public:
    CutoutOverlay();
    ~CutoutOverlay() override;
    CutoutOverlay(const CutoutOverlay&) = delete;
    CutoutOverlay& operator=(const CutoutOverlay&) = delete;

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    CutoutShape Shape() const { return shape_; }
    void SetShape(CutoutShape s) { shape_ = s; }
    // Centre in the overlay's local units (its pivot at the origin).
    Vec2 HoleCenter() const;
    void SetHoleCenter(Vec2 local) { holeCenter_ = local, follow_ = nullptr; }
    // The hole follows this object's world position until another centre is set.
    void FollowObject(GameObject* target) { follow_ = target; }
    // Width and height of the hole; a circle takes the smaller as its diameter.
    Vec2 HoleSize() const { return holeSize_; }
    void SetHoleSize(Vec2 size) { holeSize_ = size; }
    // Rounded rectangles: the corners' radius, at most half the shorter side.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r; }

    // Whether a local point lies in the hole.
    bool InHole(Vec2 local) const;

    void EmitUi(QuadSink& sink, float alpha) const override;
    bool HitsLocal(Vec2 local, const UiRect& rect) const override;

private:
    // Paints the hole's sprite when its shape changed.
    void Refresh() const;

    Color color_{0, 0, 0, 0.7f};
    CutoutShape shape_ = CutoutShape::Circle;
    Vec2 holeCenter_{};
    Ref<GameObject> follow_;
    Vec2 holeSize_{200, 200};
    float cornerRadius_ = 24;
    std::string spriteName_;
    mutable int paintedW_ = -1, paintedH_ = -1;
    mutable float paintedRadius_ = -1;
    mutable CutoutShape paintedShape_ = CutoutShape::Circle;
};

}  // namespace engine::ui
