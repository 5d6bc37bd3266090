/*
 * Keeps the process-wide list of colliders that queries walk, and turns a collider's local shape
 * into world space at the moment it is cast. A number taken in the constructor fixes each
 * collider's place; OnCreated inserts it there, and OnDestroyed or the destructor takes it out.
 * Each Cast reads the object's pose afresh and hands the resulting shape to detail::Cast. The list
 * and the counter have no lock, so creation, destruction and queries must not overlap across
 * threads.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

uint64_t gNextCreationOrder = 1;

// Never freed: colliders of a world torn down late still unregister safely.
std::vector<Collider2D*>& Registry() {
    static auto* registry = new std::vector<Collider2D*>();
    return *registry;
}

bool EarlierMade(const Collider2D* a, const Collider2D* b) { return a->CreationOrder() < b->CreationOrder(); }

}  // namespace

const std::vector<Collider2D*>& detail::Colliders() { return Registry(); }

// ---- Collider2D ----

Collider2D::Collider2D() : creationOrder_(gNextCreationOrder++) {}

// A world torn down frees its components without OnDestroyed.
Collider2D::~Collider2D() { Unregister(); }

void Collider2D::OnCreated() {
    if (registered_) return;
    auto& registry = Registry();
    // Inserted by number, not appended: if number 5 registers before number 4, number 4 still goes
    // in front. The binary search in Unregister relies on this order.
    registry.insert(std::upper_bound(registry.begin(), registry.end(), this, EarlierMade), this);
    registered_ = true;
}

void Collider2D::OnDestroyed() { Unregister(); }

// Can run twice, from OnDestroyed and then from the destructor; the flag turns the second call
// into nothing.
void Collider2D::Unregister() {
    if (!registered_) return;
    auto& registry = Registry();
    const auto it = std::lower_bound(registry.begin(), registry.end(), this, EarlierMade);
    if (it != registry.end() && *it == this) registry.erase(it);
    registered_ = false;
}

const std::string& Collider2D::Layer() const { return GetGameObject()->Layer(); }

void Collider2D::SetLayer(std::string layer) { GetGameObject()->SetLayer(std::move(layer)); }

// A sweep given no direction touches only a shape that holds its origin, so a contact means the
// point is inside or on the boundary.
bool Collider2D::OverlapPoint(Vec2 point) const {
    detail::Sweep still;
    still.origin = point;
    return Cast(still).has_value();
}

// ---- CircleCollider2D ----

void CircleCollider2D::SetRadius(float radius) { radius_ = std::max(0.0f, radius); }

detail::WorldCircle CircleCollider2D::WorldShape() const {
    const detail::Pose pose = detail::Pose::Of(*GetGameObject());
    // A circle stays a circle under uneven scale. Radius 0.5 with scales 2 and -3 gives 1.5; the
    // absolute values keep a mirrored object's radius positive.
    return {pose.Apply(Offset()), radius_ * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y))};
}

Vec2 CircleCollider2D::WorldCentre() const { return WorldShape().centre; }
float CircleCollider2D::WorldRadius() const { return WorldShape().radius; }

std::optional<detail::Contact> CircleCollider2D::Cast(const detail::Sweep& sweep) const {
    return detail::Cast(WorldShape(), sweep);
}

// ---- BoxCollider2D ----

void BoxCollider2D::SetSize(Vec2 size) { size_ = {std::fabs(size.x), std::fabs(size.y)}; }

detail::WorldBox BoxCollider2D::WorldShape() const {
    const detail::Pose pose = detail::Pose::Of(*GetGameObject());
    // The axes are the object's turned unit vectors, (0, 1) and (-1, 0) at 90 degrees. Scale goes
    // into the half extents alone: size 2 by 1 at scales 3 and -1 gives 3 and 0.5.
    return {.centre = pose.Apply(Offset()),
            .axisX = {pose.cos, pose.sin},
            .axisY = {-pose.sin, pose.cos},
            .half = {std::fabs(size_.x * pose.scale.x) / 2, std::fabs(size_.y * pose.scale.y) / 2}};
}

Vec2 BoxCollider2D::WorldCentre() const { return WorldShape().centre; }

std::optional<detail::Contact> BoxCollider2D::Cast(const detail::Sweep& sweep) const {
    return detail::Cast(WorldShape(), sweep);
}

// ---- EdgeCollider2D ----

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points.size() < 2) {
        Log::Warning("EdgeCollider2D on '" + GetGameObject()->Name() + "': a chain needs two points, kept the old ones");
        return;
    }
    points_ = std::move(points);
}

void EdgeCollider2D::TransformPoints(std::vector<Vec2>& out) const {
    const detail::Pose pose = detail::Pose::Of(*GetGameObject());
    out.clear();
    // The offset is added before the pose, so it is scaled and turned along with the points.
    for (const Vec2 p : points_) out.push_back(pose.Apply(p + Offset()));
}

std::vector<Vec2> EdgeCollider2D::WorldPoints() const {
    std::vector<Vec2> out;
    TransformPoints(out);
    return out;
}

std::optional<detail::Contact> EdgeCollider2D::Cast(const detail::Sweep& sweep) const {
    // Reusing the member saves an allocation per cast, but this const method writes to it: one
    // edge must not be cast from two threads at once.
    TransformPoints(world_);
    return detail::Cast(world_, sweep);
}

}  // namespace engine
