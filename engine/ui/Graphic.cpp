/*
 * Supplies the default hit area of a graphic and turns local rectangles into quads for the sink.
 * SlicedQuads works out the stops of a three by three grid and passes its cells to LocalQuad,
 * which moves the corners into world space. Image fractions count from the bottom up until
 * LocalQuad flips them.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiQuads.h"

namespace engine::ui {

bool Graphic::HitsLocal(Vec2 local, const UiRect& rect) const { return rect.Contains(local); }

// `out` is left untouched on false, so check the result before reading it.
bool Graphic::OwnRect(UiRect& out) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return false;
    out = rt->Rect();
    return true;
}

namespace detail {

namespace {

void SliceStops(float lo, float hi, float first, float last, float imageSize, float (&pos)[4], float (&frac)[4]) {
    const float length = hi - lo;
    const float borders = first + last;
    // Borders too long for the rect shrink in proportion: 30 and 10 in a length of 20 become 15
    // and 5, and the middle cell has no length.
    const float shrink = borders > length && borders > 0 ? length / borders : 1;
    pos[0] = lo, pos[1] = lo + first * shrink, pos[2] = hi - last * shrink, pos[3] = hi;
    const float size = imageSize > 0 ? imageSize : 1;
    // The fractions use the unshrunk borders, so a squeezed corner still shows all of its art: 30
    // of 100 pixels is 0.3.
    frac[0] = 0, frac[1] = first / size, frac[2] = 1 - last / size, frac[3] = 1;
}

}  // namespace

void LocalQuad(QuadSink& sink, const GameObject* o, Sprites::Id sprite, Rgba8 color, float x0, float y0, float x1,
               float y1, float u0, float f0, float u1, float f1) {
    // Callers rely on this to drop grid cells and strips without area.
    if (x1 <= x0 || y1 <= y0) return;
    const Vec3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    Vec3 corners[4];
    // Without an object the coordinates are passed on as they are.
    for (int k = 0; k < 4; ++k) corners[k] = o ? o->TransformPoint(local[k]) : local[k];
    const Vec2 uv[4] = {{u0, 1 - f0}, {u1, 1 - f0}, {u1, 1 - f1}, {u0, 1 - f1}};
    const Rgba8 colors[4] = {color, color, color, color};
    sink.Quad(sprite, corners, uv, colors);
}

void SlicedQuads(QuadSink& sink, const GameObject* o, Sprites::Id sprite, Rgba8 color, float x0, float y0, float x1,
                 float y1) {
    const SpriteData& data = Sprites::Get(sprite);
    const SpriteBorder& b = data.border;
    float xs[4], us[4], ys[4], fs[4];
    SliceStops(x0, x1, static_cast<float>(b.left), static_cast<float>(b.right), static_cast<float>(data.image.Width()),
               xs, us);
    SliceStops(y0, y1, static_cast<float>(b.bottom), static_cast<float>(b.top),
               static_cast<float>(data.image.Height()), ys, fs);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            LocalQuad(sink, o, sprite, color, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], fs[row],
                      us[col + 1], fs[row + 1]);
}

float RoundedBoxDistance(Vec2 center, Vec2 size, float radius, Vec2 p) {
    // qx and qy say how far the point lies beyond the box left after taking the radius off each
    // side.
    const float qx = std::abs(p.x - center.x) - (size.x / 2 - radius);
    const float qy = std::abs(p.y - center.y) - (size.y / 2 - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // For a 100 x 60 box with radius 10, the point 50 right of the centre has qx 10 and qy -20,
    // giving 10 + 0 - 10 = 0, on the edge. The centre gives 0 - 20 - 10 = -30.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace detail
}  // namespace engine::ui
