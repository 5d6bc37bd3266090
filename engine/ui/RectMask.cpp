/*
 * Grows a box from the rect's bottom-left corner over the other three; GetWorldCorners applies the
 * layout first, so anchor or size changes made just before the call are already in the bounds.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ClipRect RectMask::WorldClip() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    const WorldCorners c = rt->GetWorldCorners();
    ClipRect r{{c.bottomLeft.x, c.bottomLeft.y}, {c.bottomLeft.x, c.bottomLeft.y}};
    for (const Vec3& p : {c.topLeft, c.topRight, c.bottomRight}) {
        r.min.x = std::min(r.min.x, p.x), r.min.y = std::min(r.min.y, p.y);
        r.max.x = std::max(r.max.x, p.x), r.max.y = std::max(r.max.y, p.y);
    }
    return r;
}

}  // namespace engine::ui
