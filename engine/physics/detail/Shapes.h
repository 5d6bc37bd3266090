#pragma once
// World-space shape math behind the queries: where a swept circle (a ray when its radius is 0)
// first touches a circle, a box or a chain of segments. Colliders build these shapes from their
// object's transform at query time.

#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

// A point this close to a shape counts as on it: hit points computed by one cast land within
// float error of the boundary, and the next cast starts there.
inline constexpr float kTouchTolerance = 1e-4f;

// An object's world placement, read once per query and applied like GameObject::TransformPoint.
struct Pose {
    Vec2 position;
    Vec2 scale{1, 1};
    float cos = 1, sin = 0;

    static Pose Of(const GameObject& object);
    Vec2 Rotate(Vec2 v) const { return {v.x * cos - v.y * sin, v.x * sin + v.y * cos}; }
    Vec2 Apply(Vec2 local) const { return position + Rotate({local.x * scale.x, local.y * scale.y}); }
};

// One cast: a circle of `radius` (0 for a ray) moving from `origin` along the unit `direction`
// for at most `maxDistance`; a point query when `moving` is false.
struct Sweep {
    Vec2 origin;
    Vec2 direction;
    float radius = 0;
    float maxDistance = 0;
    bool moving = false;
};

struct Contact {
    float distance = 0;
    Vec2 centroid;  // the moving circle's centre at contact
    Vec2 point;     // the touched point of the shape
};

struct WorldCircle {
    Vec2 centre;
    float radius = 0;
};

struct WorldBox {
    Vec2 centre;
    Vec2 axisX{1, 0}, axisY{0, 1};
    Vec2 half;
};

// Chains need at least two points; shorter ones are never touched.
std::optional<Contact> Cast(const WorldCircle& circle, const Sweep& sweep);
std::optional<Contact> Cast(const WorldBox& box, const Sweep& sweep);
std::optional<Contact> Cast(std::span<const Vec2> chain, const Sweep& sweep);

}  // namespace engine::detail
