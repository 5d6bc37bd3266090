/*
 * Shapes are painted by measuring the signed distance from each pixel centre to an outline and
 * turning it into coverage, which scales the colour's alpha before blending. The plain shapes wrap
 * a distance function in a lambda and hand it to FillShape, which visits the whole image;
 * FillSphere and Panel run the same loop themselves because their colour or alpha varies by pixel.
 * Order matters to callers, since a later shape blends over an earlier one. Gradient writes whole
 * rows directly, without blending.
 */
#include "engine/render/Painting.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine::Paint {

void FillShape(Image& image, const Sdf& shape, Color color) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // A ramp one pixel wide across the outline: d = -0.5 or less gives 1, d = 0 gives 0.5,
            // d = 0.5 or more gives 0.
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
            // The offset in units of the radius, so q and z together form the normal of a unit
            // sphere.
            const Vec2 q = (p - centre) / radius;
            // Edge pixels can lie just past the rim, where 1 - q.q is negative; the max keeps sqrt
            // from giving NaN.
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
    // Folds the point into one quadrant and measures from the box shrunk by the radius. For a box
    // from 0 to 10 with radius 2, the centre gives q = (-3, -3), and the result is 0 - 3 - 2 = -5,
    // the distance to the nearest side.
    const Vec2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentSdf(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 ab = b - a;
    const float len2 = ab.Dot(ab);
    // The nearest point is held between the two ends, which makes the caps round. When a equals b,
    // t stays 0 and the shape is a circle.
    const float t = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length() - halfWidth;
}

float PolygonSdf(Vec2 p, const std::vector<Vec2>& points) {
    float best = 1e30f;
    bool inside = false;
    // j trails i and starts at the last point, so the outline closes itself.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[j], b = points[i];
        best = std::min(best, SegmentSdf(p, a, b, 0));
        // Even-odd test with a ray towards +x. The one-sided y comparison counts a shared corner
        // once and rejects level edges, so the division never sees a zero height.
        if (((b.y > p.y) != (a.y > p.y)) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -best : best;
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int tips) {
    std::vector<Vec2> out;
    for (int i = 0; i < tips * 2; ++i) {
        // Starts straight up and alternates outer and inner points; 5 tips give 10 points, 36
        // degrees apart.
        const float angle = -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / tips;
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return out;
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Vec2 Mid(int size) { return {size * 0.5f, size * 0.5f}; }

Image Blank(int size) { return Image(size, size); }

void Circle(Image& image, Vec2 c, float r, Color color) {
    FillShape(image, [=](Vec2 p) { return CircleSdf(p, c, r); }, color);
}

void Ring(Image& image, Vec2 c, float r, float width, Color color) {
    FillShape(image, [=](Vec2 p) { return std::abs(CircleSdf(p, c, r)) - width / 2; }, color);
}

void Line(Image& image, Vec2 a, Vec2 b, float width, Color color) {
    FillShape(image, [=](Vec2 p) { return SegmentSdf(p, a, b, width / 2); }, color);
}

void Polygon(Image& image, std::vector<Vec2> points, Color color) {
    FillShape(image, [pts = std::move(points)](Vec2 p) { return PolygonSdf(p, pts); }, color);
}

void RoundRect(Image& image, Vec2 min, Vec2 max, float radius, Color color) {
    FillShape(image, [=](Vec2 p) { return RoundRectSdf(p, min, max, radius); }, color);
}

void Arrow(Image& image, Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = (b - a) / (b - a).Length();
    const Vec2 n{-d.y, d.x};
    const Vec2 base = b - d * (width * 2.2f);
    // The shaft's round end reaches half a width past the base, under the head. At width 10 the
    // head is 22 long and 30 across.
    Line(image, a, base, width, color);
    Polygon(image, {b, base + n * (width * 1.5f), base - n * (width * 1.5f)}, color);
}

Image Panel(Color base, int size, float radius) { return Panel(base, size, size, radius); }

Image Panel(Color base, int width, int height, float radius) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float s = static_cast<float>(height);
    RoundRect(image, {0, 0}, {w, s}, radius, Shade(base, 0.6f));
    // Inset by 3 at the sides and top but 5 at the bottom, so the dark rim is thicker below.
    RoundRect(image, {3, 3}, {w - 3, s - 5}, radius - 3, base);
    const float bottom = s * 0.5f;
    // At height 100 the light is full down to y = 30, half at 40 and gone at 50.
    const float fade = s * 0.2f;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float coverage = std::clamp(0.5f - RoundRectSdf(p, {6, 6}, {w - 6, bottom}, radius - 6), 0.0f, 1.0f);
            const float light = std::clamp((bottom - p.y) / fade, 0.0f, 1.0f);
            if (coverage > 0 && light > 0) image.Blend(x, y, {1, 1, 1, 0.25f * coverage * light});
        }
    return image;
}

Image Gradient(int width, int height, Color top, Color bottom) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // Reaches exactly 1 on the last row; a single row takes the top colour instead of dividing
        // by zero.
        const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
        const Rgba8 c = Rgba8::From(top + (bottom - top) * t);
        for (int x = 0; x < width; ++x) image.Set(x, y, c);
    }
    return image;
}

}  // namespace engine::Paint
