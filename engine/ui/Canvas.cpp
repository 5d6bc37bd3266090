#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace engine::ui {

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = GetGameObject()->Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor() : 1.0f;
}

Vec2 Canvas::CanvasSize() const {
    const float scale = ScaleFactor();
    return Vec2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} / scale;
}

void Canvas::PlaceOnScreen() const {
    GameObject* o = GetGameObject();
    const float scale = ScaleFactor();
    // Placed in world terms, so a parent without a canvas cannot shift the screen's rect.
    o->SetPosition({Screen::Width() / 2.0f, Screen::Height() / 2.0f, 0});
    o->SetRotationZ(0);
    const Vec3 parentScale = o->Parent() ? o->Parent()->LossyScale() : Vec3::One();
    o->SetLocalScale({parentScale.x ? scale / parentScale.x : scale, parentScale.y ? scale / parentScale.y : scale, 1});
}

float CanvasScaler::ScaleFactor() const {
    if (reference_.x <= 0 || reference_.y <= 0) return 1.0f;
    const float sx = static_cast<float>(Screen::Width()) / reference_.x;
    const float sy = static_cast<float>(Screen::Height()) / reference_.y;
    const float scale = std::min(sx, sy);
    return scale > 0 ? scale : 1.0f;
}

}  // namespace engine::ui
