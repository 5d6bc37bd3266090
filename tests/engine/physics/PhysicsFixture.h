/*
 * Sets up small collider scenes and makes cast results easy to compare. Circle, Box and Edge build
 * on Object, which creates and places the game object, and then add and shape the collider. Order
 * of creation matters to the tests, as hits at equal distance come back in that order.
 */
#pragma once
// A rig with helpers that place colliders, and hits read back as names and numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/TestRig.h"

namespace physics_tests {

using engine::Vec2;
using engine::Vec3;

class PhysicsTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so a test starts with its own world.
    testing_support::TestRig rig;

    // The position is local, so with a parent it is relative to that parent.
    engine::GameObject* Object(const char* name, Vec2 at = {}, engine::GameObject* parent = nullptr,
                               const char* layer = "Default") {
        engine::GameObject* o = rig.World().CreateObject(name, parent);
        o->SetLocalPosition(Vec3(at));
        o->SetLayer(layer);
        return o;
    }
    engine::CircleCollider2D* Circle(const char* name, Vec2 at, float radius, engine::GameObject* parent = nullptr,
                                     const char* layer = "Default") {
        auto* c = Object(name, at, parent, layer)->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        return c;
    }
    engine::BoxCollider2D* Box(const char* name, Vec2 at, Vec2 size, float degrees = 0,
                               engine::GameObject* parent = nullptr, const char* layer = "Default") {
        engine::GameObject* o = Object(name, at, parent, layer);
        o->SetLocalRotationZ(degrees);
        auto* b = o->AddComponent<engine::BoxCollider2D>();
        b->SetSize(size);
        return b;
    }
    engine::EdgeCollider2D* Edge(const char* name, std::vector<Vec2> points, engine::GameObject* parent = nullptr,
                                 const char* layer = "Default") {
        // The object stays at its parent's origin, so without a parent the points are world
        // coordinates.
        auto* e = Object(name, {}, parent, layer)->AddComponent<engine::EdgeCollider2D>();
        e->SetPoints(std::move(points));
        return e;
    }
};

inline std::vector<std::string> Names(const std::vector<engine::RaycastHit2D>& hits) {
    std::vector<std::string> out;
    // A hit can outlive its object, and then GetGameObject gives null.
    for (const auto& h : hits) out.push_back(h.GetGameObject() ? h.GetGameObject()->Name() : "<gone>");
    return out;
}

inline std::vector<float> Distances(const std::vector<engine::RaycastHit2D>& hits) {
    std::vector<float> out;
    for (const auto& h : hits) out.push_back(h.distance);
    return out;
}

inline float Gap(Vec2 a, Vec2 b) { return (a - b).Length(); }

constexpr float kNear = 1e-4f;
// Compares the distance between the points, not each axis, and a NaN fails too. Wrap a braced Vec2
// in parentheses, or its comma splits the macro's arguments. A failure evaluates actual again for
// the message.
#define EXPECT_VEC_NEAR(actual, expected) EXPECT_LT(::physics_tests::Gap((actual), (expected)), ::physics_tests::kNear) \
    << #actual << " = (" << (actual).x << ", " << (actual).y << ")"

}  // namespace physics_tests
