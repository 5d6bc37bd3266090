/*
 * Covers the rect with plain quads around the hole's box and fills the box with one sprite that
 * holds the hole's shape. HoleOf turns the settings into one cleaned-up hole shared by hit
 * testing, painting and drawing, so what is seen and what lets pointers through agree. EmitUi
 * calls Refresh before it uses the sprite. The painted fields remember the last painting and are
 * mutable because drawing is const.
 */
#include "engine/ui/CutoutOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/RuntimeSprites.h"
#include "engine/ui/detail/UiQuads.h"

namespace engine::ui {

namespace {

struct Hole {
    Vec2 center, size;
    float radius;  // corner radius; half the side for a circle
};

// Negative inside the hole, 0 on its edge and positive outside.
float Distance(const Hole& h, Vec2 p) { return detail::RoundedBoxDistance(h.center, h.size, h.radius, p); }

}  // namespace

CutoutOverlay::CutoutOverlay() : Graphic(true), spriteName_(detail::AcquireRuntimeSprite()) {}

// paintedW_ is -1 until Refresh has painted, so the flag says whether an image was stored under
// the name.
CutoutOverlay::~CutoutOverlay() { detail::ReleaseRuntimeSprite(std::move(spriteName_), paintedW_ >= 0); }

Vec2 CutoutOverlay::HoleCenter() const {
    // Converted on each call, so the hole keeps up when either object moves. Once the target is
    // gone, the stored centre applies again.
    if (const GameObject* target = follow_.Get()) return GetGameObject()->InverseTransformPoint(target->Position()).XY();
    return holeCenter_;
}

namespace {

// Negative sizes count as 0. A 200 x 120 circle becomes 120 x 120 with radius 60, and a rounded
// rectangle of that size holds a radius of 100 down to 60.
Hole HoleOf(CutoutShape shape, Vec2 center, Vec2 size, float cornerRadius) {
    const float w = std::max(0.0f, size.x), h = std::max(0.0f, size.y);
    if (shape == CutoutShape::Circle) {
        const float d = std::min(w, h);
        return {center, {d, d}, d / 2};
    }
    return {center, {w, h}, std::clamp(cornerRadius, 0.0f, std::min(w, h) / 2)};
}

}  // namespace

bool CutoutOverlay::InHole(Vec2 local) const {
    const Hole h = HoleOf(shape_, HoleCenter(), holeSize_, cornerRadius_);
    // Without the size checks an empty hole would still contain its own centre, where the distance
    // is 0.
    return h.size.x > 0 && h.size.y > 0 && Distance(h, local) <= 0;
}

bool CutoutOverlay::HitsLocal(Vec2 local, const UiRect& rect) const { return rect.Contains(local) && !InHole(local); }

void CutoutOverlay::Refresh() const {
    // The centre is left out, since the sprite depends only on shape, size and radius.
    const Hole h = HoleOf(shape_, {}, holeSize_, cornerRadius_);
    const int w = std::max(1, static_cast<int>(std::lround(h.size.x)));
    const int hh = std::max(1, static_cast<int>(std::lround(h.size.y)));
    if (w == paintedW_ && hh == paintedH_ && h.radius == paintedRadius_ && shape_ == paintedShape_) return;
    paintedW_ = w, paintedH_ = hh, paintedRadius_ = h.radius, paintedShape_ = shape_;
    // White where the overlay covers, clear in the hole, a one-pixel soft edge between.
    const Hole px = HoleOf(shape_, {w / 2.0f, hh / 2.0f}, {static_cast<float>(w), static_cast<float>(hh)},
                           h.radius * (h.size.x > 0 ? static_cast<float>(w) / h.size.x : 1.0f));
    engine::Image image(w, hh);
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < w; ++x) {
            // Each pixel is measured at its middle, hence the half.
            const float d = Distance(px, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // A distance of -0.5 gives alpha 0, 0 gives one half, and 0.5 or more gives 1.
            const float a = std::clamp(d + 0.5f, 0.0f, 1.0f);
            // Local y runs upward but image rows run downward, so the rows are written in reverse.
            image.Set(x, hh - 1 - y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
        }
    Sprites::SetImage(spriteName_, std::move(image));
}

void CutoutOverlay::EmitUi(QuadSink& sink, float alpha) const {
    UiRect r;
    if (!OwnRect(r)) return;
    const GameObject* o = GetGameObject();
    const Rgba8 c = Faded(color_, alpha);
    const Sprites::Id white = Sprites::IdOf("white");
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Hole h = HoleOf(shape_, HoleCenter(), holeSize_, cornerRadius_);
    if (h.size.x <= 0 || h.size.y <= 0) {
        detail::LocalQuad(sink, o, white, c, x0, y0, x1, y1);
        return;
    }
    Refresh();
    const float hx0 = h.center.x - h.size.x / 2, hx1 = h.center.x + h.size.x / 2;
    const float hy0 = h.center.y - h.size.y / 2, hy1 = h.center.y + h.size.y / 2;
    // The rect around the hole's box: below, above, then left and right of it.
    const float by0 = std::clamp(hy0, y0, y1), by1 = std::clamp(hy1, y0, y1);
    detail::LocalQuad(sink, o, white, c, x0, y0, x1, by0);
    detail::LocalQuad(sink, o, white, c, x0, by1, x1, y1);
    detail::LocalQuad(sink, o, white, c, x0, by0, std::clamp(hx0, x0, x1), by1);
    detail::LocalQuad(sink, o, white, c, std::clamp(hx1, x0, x1), by0, x1, by1);
    // The box itself, cut to the rect, its sprite cut to match.
    const float cx0 = std::max(hx0, x0), cx1 = std::min(hx1, x1), cy0 = std::max(hy0, y0), cy1 = std::min(hy1, y1);
    // The fractions pick the visible part of the sprite: a hole from x -20 to 180 on a rect
    // starting at 0 begins at 20 / 200 = 0.1.
    detail::LocalQuad(sink, o, Sprites::IdOf(spriteName_), c, cx0, cy0, cx1, cy1, (cx0 - hx0) / h.size.x,
                      (cy0 - hy0) / h.size.y, (cx1 - hx0) / h.size.x, (cy1 - hy0) / h.size.y);
}

}  // namespace engine::ui
