/*
 * Turns a polyline into one white quad per segment, with width and colour taken from how far along
 * the total length each end lies.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < PositionCount()) points_[static_cast<size_t>(index)] = p;
}

void LineRenderer::EmitQuads(QuadSink& sink) const {
    if (points_.size() < 2) return;
    static const Sprites::Id white = Sprites::IdOf("white");
    std::vector<Vec3> world(points_);
    if (!worldSpace_)
        for (Vec3& p : world) p = GetGameObject()->TransformPoint(p);
    // Length is measured in x and y only, so a line running purely along z draws nothing.
    float total = 0;
    for (size_t i = 1; i < world.size(); ++i) total += Distance(world[i - 1].XY(), world[i].XY());
    if (total <= 0) return;

    const auto widthAt = [&](float t) { return (startWidth_ + (endWidth_ - startWidth_) * t) * widthMultiplier_; };
    const auto colorAt = [&](float t) { return Rgba8::From(startColor_ + (endColor_ - startColor_) * t); };
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    float done = 0;
    for (size_t i = 1; i < world.size(); ++i) {
        const Vec3 a = world[i - 1], b = world[i];
        const float len = Distance(a.XY(), b.XY());
        // Repeated points are skipped, as the direction below divides by len.
        if (len <= 0) continue;
        // Segments of 3 and 1 units cover t 0 to 0.75 and 0.75 to 1, so neighbours agree at the
        // shared point.
        const float t0 = done / total, t1 = (done + len) / total;
        done += len;
        const Vec2 d = (b.XY() - a.XY()) / len;
        const Vec3 n{-d.y, d.x, 0};
        const float w0 = widthAt(t0) / 2, w1 = widthAt(t1) / 2;
        // n points left of the direction of travel; uv and colors follow the same corner order:
        // start right, end right, end left, start left.
        const Vec3 corners[4] = {a - n * w0, b - n * w1, b + n * w1, a + n * w0};
        const Rgba8 c0 = colorAt(t0), c1 = colorAt(t1);
        const Rgba8 colors[4] = {c0, c1, c1, c0};
        sink.Quad(white, corners, uv, colors);
    }
}

}  // namespace engine
