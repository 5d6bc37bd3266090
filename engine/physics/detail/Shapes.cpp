#include "engine/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The nearest point of a shape to p, and how far it is (0, with p itself, when p is inside).
struct Nearest {
    float distance = kNever;
    Vec2 point;
};

// Entry distances along a ray with a unit direction; kNever when it misses. Every shape is
// swept only from outside, so an entry behind the origin means a miss.

float RayCircle(Vec2 origin, Vec2 dir, Vec2 centre, float radius) {
    const Vec2 m = origin - centre;
    const float b = m.Dot(dir);
    if (b > 0) return kNever;  // moving away
    // Closest approach measured directly: steadier than b^2 - c for small circles far away.
    const Vec2 h = m - dir * b;
    const float gap = radius * radius - h.Dot(h);
    if (gap < 0) return kNever;
    return std::max(0.0f, -b - std::sqrt(gap));
}

float RayBox(Vec2 origin, Vec2 dir, Vec2 half) {
    float enter = -kNever, leave = kNever;
    const float o[2] = {origin.x, origin.y}, d[2] = {dir.x, dir.y}, h[2] = {half.x, half.y};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return kNever;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    if (enter > leave || leave < 0) return kNever;
    return std::max(0.0f, enter);
}

float RaySegment(Vec2 origin, Vec2 dir, Vec2 a, Vec2 b) {
    const Vec2 e = b - a;
    const Vec2 toA = a - origin;
    const float denom = Cross(dir, e);
    if (std::fabs(denom) <= 1e-6f * e.Length()) {
        // Parallel: only a ray running along the segment touches it, at its nearer end.
        if (std::fabs(Cross(toA, dir)) > kTouchTolerance) return kNever;
        const float ta = toA.Dot(dir), tb = (b - origin).Dot(dir);
        if (ta < 0 && tb < 0) return kNever;
        if (ta < 0 || tb < 0) return 0;
        return std::min(ta, tb);
    }
    const float t = Cross(toA, e) / denom;
    const float s = Cross(toA, dir) / denom;
    if (t < 0 || s < 0 || s > 1) return kNever;
    return t;
}

// A swept circle touches a segment where its centre's ray enters the capsule around it.
float RayCapsule(Vec2 origin, Vec2 dir, Vec2 a, Vec2 b, float radius) {
    if (radius <= 0) return RaySegment(origin, dir, a, b);
    const Vec2 e = b - a;
    const float length = e.Length();
    float best = std::min(RayCircle(origin, dir, a, radius), RayCircle(origin, dir, b, radius));
    if (length > 0) {
        const Vec2 n = Vec2{-e.y, e.x} * (radius / length);
        best = std::min({best, RaySegment(origin, dir, a + n, b + n), RaySegment(origin, dir, a - n, b - n)});
    }
    return best;
}

Nearest NearestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 e = b - a;
    const float lengthSq = e.Dot(e);
    const float s = lengthSq > 0 ? std::clamp((p - a).Dot(e) / lengthSq, 0.0f, 1.0f) : 0.0f;
    const Vec2 q = a + e * s;
    return {Distance(p, q), q};
}

// ---- Per shape: nearest point and entry ----

Nearest NearestOn(const WorldCircle& c, Vec2 p) {
    const Vec2 m = p - c.centre;
    const float length = m.Length();
    if (length <= c.radius) return {0, p};
    return {length - c.radius, c.centre + m * (c.radius / length)};
}

float Entry(const WorldCircle& c, Vec2 origin, Vec2 dir, float radius) {
    return RayCircle(origin, dir, c.centre, c.radius + radius);
}

Vec2 ToBox(const WorldBox& box, Vec2 p) {
    const Vec2 m = p - box.centre;
    return {m.Dot(box.axisX), m.Dot(box.axisY)};
}

Nearest NearestOn(const WorldBox& box, Vec2 p) {
    const Vec2 local = ToBox(box, p);
    const Vec2 q{std::clamp(local.x, -box.half.x, box.half.x), std::clamp(local.y, -box.half.y, box.half.y)};
    if (q == local) return {0, p};
    return {Distance(local, q), box.centre + box.axisX * q.x + box.axisY * q.y};
}

// The box grown by the radius is two crossed boxes and four corner circles.
float Entry(const WorldBox& box, Vec2 origin, Vec2 dir, float radius) {
    const Vec2 o = ToBox(box, origin);
    const Vec2 d{dir.Dot(box.axisX), dir.Dot(box.axisY)};
    if (radius <= 0) return RayBox(o, d, box.half);
    float best = std::min(RayBox(o, d, box.half + Vec2{radius, 0}), RayBox(o, d, box.half + Vec2{0, radius}));
    for (const Vec2 corner : {box.half, Vec2{-box.half.x, box.half.y}, -box.half, Vec2{box.half.x, -box.half.y}})
        best = std::min(best, RayCircle(o, d, corner, radius));
    return best;
}

Nearest NearestOn(std::span<const Vec2> chain, Vec2 p) {
    Nearest best;
    for (size_t i = 1; i < chain.size(); ++i) {
        const Nearest n = NearestOnSegment(p, chain[i - 1], chain[i]);
        if (n.distance < best.distance) best = n;
    }
    return best;
}

float Entry(std::span<const Vec2> chain, Vec2 origin, Vec2 dir, float radius) {
    float best = kNever;
    for (size_t i = 1; i < chain.size(); ++i) best = std::min(best, RayCapsule(origin, dir, chain[i - 1], chain[i], radius));
    return best;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const WorldCircle& c) { return Finite(c.centre) && std::isfinite(c.radius); }
bool Finite(const WorldBox& b) { return Finite(b.centre) && Finite(b.axisX) && Finite(b.axisY) && Finite(b.half); }
bool Finite(std::span<const Vec2> chain) {
    return std::all_of(chain.begin(), chain.end(), [](Vec2 p) { return Finite(p); });
}

// A shape holding the origin (within the tolerance) is touched at once, where the cast starts;
// otherwise where the moving circle first reaches it.
template <class Shape> std::optional<Contact> CastShape(const Shape& shape, const Sweep& sweep) {
    if (!Finite(shape)) return std::nullopt;  // an object sent to NaN or infinity is nowhere
    const Nearest start = NearestOn(shape, sweep.origin);
    if (!(start.distance <= sweep.radius + kTouchTolerance)) {
        if (!sweep.moving) return std::nullopt;
        const float t = Entry(shape, sweep.origin, sweep.direction, sweep.radius);
        if (t == kNever || !(t <= sweep.maxDistance)) return std::nullopt;
        const Vec2 centroid = sweep.origin + sweep.direction * t;
        const Vec2 point = sweep.radius > 0 ? NearestOn(shape, centroid).point : centroid;
        return Contact{t, centroid, point};
    }
    const Vec2 point = sweep.radius > 0 ? start.point : sweep.origin;
    return Contact{0, sweep.origin, point};
}

}  // namespace

Pose Pose::Of(const GameObject& object) {
    Pose pose;
    pose.position = object.Position().XY();
    pose.scale = object.LossyScale().XY();
    // The same rotation as the object's own TransformPoint, so both agree to the bit.
    const float degrees = object.RotationZ();
    if (degrees != 0) {
        const double r = degrees * std::numbers::pi / 180.0;
        pose.cos = static_cast<float>(std::cos(r));
        pose.sin = static_cast<float>(std::sin(r));
    }
    return pose;
}

std::optional<Contact> Cast(const WorldCircle& circle, const Sweep& sweep) { return CastShape(circle, sweep); }
std::optional<Contact> Cast(const WorldBox& box, const Sweep& sweep) { return CastShape(box, sweep); }
std::optional<Contact> Cast(std::span<const Vec2> chain, const Sweep& sweep) {
    if (chain.size() < 2) return std::nullopt;
    return CastShape(chain, sweep);
}

}  // namespace engine::detail
