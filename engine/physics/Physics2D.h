#pragma once
// The 2D queries over every collider of the loaded scenes (persistent objects included).
// No dynamics: these only answer where rays and moving circles touch colliders.
//
// A collider that holds the cast's origin (inside, or on its boundary within 1e-4) is hit at
// distance 0 with its point and centroid at the origin: an aim that starts inside the launcher's
// bubble, or on the wall it bounced off, sees that collider first. A direction shorter than 1e-6
// makes a point query: the colliders holding the origin, at distance 0.
//
// Each collider is hit once, where the cast enters it. Hits are sorted by distance; equal
// distances keep the colliders' creation order.

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"

namespace engine {

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point;     // the touched point of the collider (for a ray, where it enters)
    Vec2 centroid;  // the cast's centre at contact (for a ray, the point)
    float distance = 0;

    // Null once the collider is gone.
    GameObject* GetGameObject() const;
    template <class T> T* GetComponent() const {
        const GameObject* o = GetGameObject();
        return o ? o->GetComponent<T>() : nullptr;
    }
};

namespace Physics2D {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Every hit of a ray; the direction need not be unit length.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float maxDistance = kInfinity,
                                     LayerMask mask = LayerMask::Everything());
// The nearest hit of the same ray, or none.
std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float maxDistance = kInfinity,
                                    LayerMask mask = LayerMask::Everything());
// Every collider touched by a circle moving from the origin; each hit's centroid is the
// circle's centre at contact, its point the touched point of the collider.
std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                        LayerMask mask = LayerMask::Everything());

}  // namespace Physics2D

}  // namespace engine
