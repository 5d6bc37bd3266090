/*
 * Rasterises shapes by evaluating a distance at each pixel centre and turning it into edge
 * coverage. FillShape takes the distance as a function, while FillSphere uses a circle and adds
 * lighting per pixel. Both blend over what the image already holds, so the order of calls decides
 * what ends up on top.
 */
#include "engine/render/detail/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::detail {

void FillShape(Image& image, const Sdf& shape, Color color) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // A centre exactly on the edge (d = 0) gets 0.5, d = -0.5 gets 1 and d = 0.5 gets 0.
            // This needs distances in pixels; a scaled distance would change the edge width.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) image.Blend(x, y, {color.r, color.g, color.b, color.a * coverage});
        }
}

void FillSphere(Image& image, Vec2 centre, float radius, Color base) {
    // Image rows grow downwards, so "up" is -y here.
    const Vec3 light = Vec3{-0.4f, -0.5f, 0.77f} / Vec3{-0.4f, -0.5f, 0.77f}.Length();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float coverage = std::clamp(0.5f - CircleSdf(p, centre, radius), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            const Vec2 q = (p - centre) / radius;
            // z completes the unit normal. Soft-edge pixels can lie just beyond the radius, where
            // the max keeps the root real.
            const float z = std::sqrt(std::max(0.0f, 1 - q.Dot(q)));
            const float diffuse = std::max(0.0f, Vec3{q.x, q.y, z}.Dot(light));
            const float highlight = std::pow(diffuse, 24.0f) * 0.6f;
            Color c = Shade(base, 0.55f + 0.45f * diffuse);
            c = c + (Color{1, 1, 1, 0} - c) * highlight;
            image.Blend(x, y, {c.r, c.g, c.b, base.a * coverage});
        }
}

float CircleSdf(Vec2 p, Vec2 centre, float radius) { return (p - centre).Length() - radius; }

float RoundRectSdf(Vec2 p, Vec2 min, Vec2 max, float radius) {
    const Vec2 half = (max - min) * 0.5f;
    const Vec2 c = (min + max) * 0.5f;
    // A 10 by 10 box with radius 2, sampled 5 right of its centre, gives q = (2, -3) and a result
    // of 2 + 0 - 2 = 0, on the edge.
    const Vec2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentSdf(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 ab = b - a;
    const float len2 = ab.Dot(ab);
    // Clamping gives the segment round ends. A zero-length segment uses t = 0 and becomes a circle
    // around a, avoiding a division by zero.
    const float t = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length() - halfWidth;
}

float PolygonSdf(Vec2 p, const std::vector<Vec2>& points) {
    float best = 1e30f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[j], b = points[i];
        best = std::min(best, SegmentSdf(p, a, b, 0));
        // Even-odd test: each edge crossed to the right of p flips inside. Horizontal edges fail
        // the first comparison, so the division never sees zero.
        if (((b.y > p.y) != (a.y > p.y)) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -best : best;
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int tips) {
    std::vector<Vec2> out;
    for (int i = 0; i < tips * 2; ++i) {
        // Starts at the top, as y grows downwards; five tips give ten points 36 degrees apart.
        const float angle = -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / tips;
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return out;
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace engine::detail
