/*
 * Finds a rectangle's world centre and sets its size by solving for the sizeDelta that yields it
 * under the current anchors.
 */
#include "game/frame/CanvasUtils.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Vorrendal {

engine::Vec2 CanvasUtils::CanvasToWorldPoint(const engine::ui::RectTransform* rt) {
    if (!rt) {
        engine::Log::Error("CanvasUtils.CanvasToWorldPoint needs a rect transform; using the origin");
        return {};
    }
    const engine::ui::WorldCorners c = rt->GetWorldCorners();
    // Corners at (10, 20), (110, 20) and (110, 70) give the centre (60, 45).
    return {c.bottomLeft.x + (c.bottomRight.x - c.bottomLeft.x) / 2,
            c.bottomLeft.y + (c.topRight.y - c.bottomRight.y) / 2};
}

namespace {

// sizeDelta is what the rect adds to its anchored share of the parent on that axis.
void SetAxis(engine::ui::RectTransform* rt, float size, bool vertical) {
    if (!rt) return;
    const engine::ui::UiRect parent = rt->ParentRect();
    const engine::Vec2 share{parent.width * (rt->AnchorMax().x - rt->AnchorMin().x),
                             parent.height * (rt->AnchorMax().y - rt->AnchorMin().y)};
    // With a parent 400 wide and anchors at 0.25 and 0.75 the share is 200, so a width of 260
    // stores 60. Where both anchors coincide the share is 0 and the size is stored unchanged.
    engine::Vec2 delta = rt->SizeDelta();
    (vertical ? delta.y : delta.x) = size - (vertical ? share.y : share.x);
    rt->SetSizeDelta(delta);
}

}  // namespace

void CanvasUtils::SetWidth(engine::ui::RectTransform* rt, float width) { SetAxis(rt, width, false); }
void CanvasUtils::SetHeight(engine::ui::RectTransform* rt, float height) { SetAxis(rt, height, true); }

void CanvasUtils::SetSize(engine::ui::RectTransform* rt, engine::Vec2 size) {
    SetWidth(rt, size.x);
    SetHeight(rt, size.y);
}

}  // namespace Vorrendal
