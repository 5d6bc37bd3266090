#pragma once
// Colliders of the 2D queries: a circle, a box that turns with its object, and a chain of
// segments. Each is read from its object's world transform when a query runs, so an object that
// moves, scrolls or turns needs no sync. A collider is seen by queries while it is enabled and
// its object is active in the hierarchy.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/detail/Shapes.h"

namespace engine {

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // In the object's local space (scaled and turned with it).
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }

    // The layer is the object's: a query's hit is on the layer its object reads.
    const std::string& Layer() const;
    void SetLayer(std::string layer);

    // Queries see it: enabled, object active in the hierarchy, not destroyed.
    bool IsQueryable() const { return IsActiveAndEnabled(); }
    // Hits at equal distance come in this order.
    uint64_t CreationOrder() const { return creationOrder_; }

    // Contains the point, or holds it on its boundary within 1e-4.
    bool OverlapPoint(Vec2 point) const;
    // Where the sweep first touches this collider, whatever its enabled state.
    virtual std::optional<detail::Contact> Cast(const detail::Sweep& sweep) const = 0;

protected:
    Collider2D();
    // Registration with the queries; final so that no kind can skip it.
    void OnCreated() final;
    void OnDestroyed() final;

private:
    void Unregister();

    Vec2 offset_;
    uint64_t creationOrder_;
    bool registered_ = false;
};

// Radius scaled by the larger of the object's world x and y scales.
class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Vec2 WorldCentre() const;
    float WorldRadius() const;
    std::optional<detail::Contact> Cast(const detail::Sweep& sweep) const override;

private:
    detail::WorldCircle WorldShape() const;
    float radius_ = 0.5f;
};

// A rectangle of Size around the offset, scaled per axis and turned with its object.
class BoxCollider2D final : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    Vec2 WorldCentre() const;
    std::optional<detail::Contact> Cast(const detail::Sweep& sweep) const override;

private:
    detail::WorldBox WorldShape() const;
    Vec2 size_{1, 1};
};

// Segments between consecutive points (at least two), each point moved by the offset.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    // Fewer than two points are refused with a warning; the chain keeps its points.
    void SetPoints(std::vector<Vec2> points);
    std::vector<Vec2> WorldPoints() const;
    std::optional<detail::Contact> Cast(const detail::Sweep& sweep) const override;

private:
    void TransformPoints(std::vector<Vec2>& out) const;

    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    mutable std::vector<Vec2> world_;  // scratch of one cast
};

namespace detail {
// Every collider made and not yet destroyed, in creation order (queries filter the rest).
const std::vector<Collider2D*>& Colliders();
}  // namespace detail

}  // namespace engine
