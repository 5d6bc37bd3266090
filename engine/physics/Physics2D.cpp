/*
 * Answers ray and circle casts by testing the registered colliders one after another. MakeSweep
 * checks the input and makes the direction unit length, Touch filters by state and layer and
 * passes each contact to a visitor, and the visitor either collects hits for CastAll or keeps the
 * nearest for Raycast. A ray is a circle of radius 0, so both kinds share this path. Input that
 * cannot be cast gives no hits.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

GameObject* RaycastHit2D::GetGameObject() const {
    const Collider2D* c = collider.Get();
    return c ? c->GetGameObject() : nullptr;
}

namespace {

constexpr float kMinDirection = 1e-6f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The sweep of a query, or none for input that cannot be cast (NaN, infinite origin).
std::optional<detail::Sweep> MakeSweep(Vec2 origin, float radius, Vec2 direction, float maxDistance) {
    // An infinite maxDistance passes, as it means no limit; only NaN is refused there.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !std::isfinite(radius)) return std::nullopt;
    detail::Sweep sweep;
    sweep.origin = origin;
    sweep.radius = std::max(0.0f, radius);
    sweep.maxDistance = std::max(0.0f, maxDistance);
    // In doubles, so a huge direction cannot overflow to an infinite length.
    const double length = std::hypot(double{direction.x}, double{direction.y});
    // Direction (3, 4) has length 5 and becomes (0.6, 0.8), so hit distances are in world units
    // whatever length the caller gave. A shorter direction than the minimum leaves the sweep
    // still.
    if (length >= kMinDirection) {
        sweep.direction = {static_cast<float>(direction.x / length), static_cast<float>(direction.y / length)};
        sweep.moving = true;
    }
    return sweep;
}

// Calls visit(collider, contact) for each touched collider in creation order.
template <class Visit> void Touch(const detail::Sweep& sweep, LayerMask mask, Visit&& visit) {
    // Walks the live registry, not a copy: a visitor must not create or destroy colliders, which
    // would invalidate the loop's iterators.
    for (Collider2D* c : detail::Colliders()) {
        if (!c->IsQueryable()) continue;
        if (!mask.Contains(c->Layer())) continue;
        if (const auto contact = c->Cast(sweep)) visit(c, *contact);
    }
}

RaycastHit2D MakeHit(Collider2D* c, const detail::Contact& contact) {
    return {.collider = c, .point = contact.point, .centroid = contact.centroid, .distance = contact.distance};
}

std::vector<RaycastHit2D> CastAll(const std::optional<detail::Sweep>& sweep, LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    if (!sweep) return hits;
    Touch(*sweep, mask, [&](Collider2D* c, const detail::Contact& contact) { hits.push_back(MakeHit(c, contact)); });
    // Touch delivers hits in creation order, and a stable sort keeps that order among equal
    // distances.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float maxDistance, LayerMask mask) {
    return CastAll(MakeSweep(origin, 0, direction, maxDistance), mask);
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance, LayerMask mask) {
    const auto sweep = MakeSweep(origin, 0, direction, maxDistance);
    if (!sweep) return std::nullopt;
    std::optional<RaycastHit2D> nearest;
    // Strictly nearer only, so the earlier made of two equal hits stays.
    Touch(*sweep, mask, [&](Collider2D* c, const detail::Contact& contact) {
        if (!nearest || contact.distance < nearest->distance) nearest = MakeHit(c, contact);
    });
    return nearest;
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   LayerMask mask) {
    return CastAll(MakeSweep(origin, radius, direction, distance), mask);
}

}  // namespace engine
