/*
 * Turns anchors, pivot, anchored position and size delta into a rect and a local position. Sizes
 * are worked out on demand by recursing up through the parents, with nothing cached, until a
 * screen-filling canvas supplies its own size. Positions are written into the game objects
 * instead, so they have to be applied from the top down before world corners are read.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// A canvas at the top of the UI tree lays itself out from the screen, not from a parent.
const Canvas* RootCanvasOn(const GameObject* o) {
    const Canvas* c = o->GetComponent<Canvas>();
    return c && c->FillsScreen() ? c : nullptr;
}

// A world-space root keeps the place its object was given in world units.
bool PlacedInWorld(const GameObject* o) {
    const Canvas* c = o->GetComponent<Canvas>();
    return c && c->RenderMode() == CanvasRenderMode::WorldSpace && c->IsRootCanvas();
}

}  // namespace

Vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vec2{1 - pivot_.x, 1 - pivot_.y}); }

void RectTransform::SetOffsetMin(Vec2 offset) {
    // Raising the lower-left edge by d shrinks the size by d and shifts the position by d * (1 -
    // pivot), which leaves OffsetMax unchanged: with pivot 0.5 and d 10, the size drops 10 and the
    // position rises 5.
    const Vec2 d = offset - OffsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Mul(d, Vec2{1 - pivot_.x, 1 - pivot_.y});
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 d = offset - OffsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Mul(d, pivot_);
}

UiRect RectTransform::ParentRect() const {
    const GameObject* parent = GetGameObject()->Parent();
    if (!parent) return {};
    const RectTransform* p = parent->GetComponent<RectTransform>();
    return p ? p->Rect() : UiRect{};
}

UiRect RectTransform::Rect() const {
    Vec2 size;
    if (const Canvas* canvas = RootCanvasOn(GetGameObject()))
        size = canvas->CanvasSize();
    else
        size = Mul(ParentRect().Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    // A screen-filling root ignores its stored pivot and centres its rect on the origin.
    const Vec2 pivot = RootCanvasOn(GetGameObject()) ? Vec2{0.5f, 0.5f} : pivot_;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyOwnLayout() const {
    GameObject* o = GetGameObject();
    if (const Canvas* canvas = RootCanvasOn(o)) {
        canvas->PlaceOnScreen();
        return;
    }
    if (PlacedInWorld(o)) return;
    const UiRect parent = ParentRect();
    // The reference point lies at the pivot's fraction between the two anchors: in a parent
    // spanning -100..100 with anchors 0 and 1, pivot 0.5 gives 0 and pivot 1 gives 100.
    const Vec2 anchor = parent.Min() + Mul(parent.Size(), Lerp(anchorMin_, anchorMax_, pivot_));
    const Vec2 at = anchor + anchoredPosition_;
    const Vec3 local = o->LocalPosition();
    o->SetLocalPosition({at.x, at.y, local.z});
}

void RectTransform::ApplyLayout() const {
    // Top down: each parent's placement is final before its children read it.
    std::vector<const RectTransform*> chain;
    for (const GameObject* o = GetGameObject(); o; o = o->Parent()) {
        const RectTransform* r = o->GetComponent<RectTransform>();
        // Ancestors above a gap have no effect, just as ParentRect is empty there.
        if (!r) break;
        chain.push_back(r);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyOwnLayout();
}

WorldCorners RectTransform::GetWorldCorners() const {
    ApplyLayout();
    const UiRect r = Rect();
    const GameObject* o = GetGameObject();
    return {o->TransformPoint({r.x, r.y, 0}), o->TransformPoint({r.x, r.y + r.height, 0}),
            o->TransformPoint({r.x + r.width, r.y + r.height, 0}), o->TransformPoint({r.x + r.width, r.y, 0})};
}

}  // namespace engine::ui
