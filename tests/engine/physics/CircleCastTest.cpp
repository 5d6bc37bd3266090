// Circle casts: the centre at contact, the touched point, overlaps at the start, and order.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Physics2D::CircleCastAll;
using engine::Vec2;
using physics_tests::Distances;
using physics_tests::Names;
using physics_tests::PhysicsTest;
using Strings = std::vector<std::string>;

// Each target stands in a lane of its own; the cast runs straight up the lane from y = 0.
TEST_F(PhysicsTest, TheCentroidIsTheCircleCentreAtContact) {
    Circle("circle", {0, 5}, 0.5f);
    Circle("circle off the line", {10.3f, 5}, 0.5f);
    Box("box face", {20, 5}, {2, 1});
    Box("box corner", {31, 5}, {1, 1});
    Edge("edge", {{39, 3}, {41, 3}});
    Edge("edge end", {{50.3f, 3}, {52, 3}});
    struct Case {
        const char* target;
        float lane, radius;
        float distance;
        Vec2 point;
    };
    const Case cases[] = {
        {"circle", 0, 0.1f, 4.4f, {0, 4.5f}},
        // Centres 0.6 apart at contact, 0.3 aside: 5 - sqrt(0.6^2 - 0.3^2) up; the point is 0.5 of
        // the 0.6 from the target's centre.
        {"circle off the line", 10, 0.1f, 5 - std::sqrt(0.27f), {10.3f - 0.25f, 5 - std::sqrt(0.27f) * 5 / 6}},
        {"box face", 20, 0.25f, 4.25f, {20, 4.5f}},
        {"box corner", 30, 0.6f, 4.5f - std::sqrt(0.11f), {30.5f, 4.5f}},
        {"edge", 40, 0.2f, 2.8f, {40, 3}},
        {"edge end", 50, 0.5f, 2.6f, {50.3f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto hits = CircleCastAll({c.lane, 0}, c.radius, {0, 2});
        ASSERT_EQ(Names(hits), (Strings{c.target}));
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-4);
        EXPECT_VEC_NEAR(hits[0].centroid, (Vec2{c.lane, c.distance}));
        EXPECT_VEC_NEAR(hits[0].point, c.point);
        // Too short to get there.
        EXPECT_TRUE(CircleCastAll({c.lane, 0}, c.radius, {0, 1}, c.distance - 0.01f).empty());
    }
}

TEST_F(PhysicsTest, CollidersOverlappingTheStartAreHitAtTheOrigin) {
    Circle("overlapped circle", {0.8f, 0}, 0.4f);
    Box("box around the start", {0, 0}, {0.2f, 0.2f});
    Edge("edge within reach", {{-0.45f, -1}, {-0.45f, 1}});
    Circle("out of reach", {-2, 0}, 0.4f);
    Circle("ahead", {0, 3}, 0.5f);

    const auto hits = CircleCastAll({0, 0}, 0.5f, {0, 1});
    ASSERT_EQ(Names(hits), (Strings{"overlapped circle", "box around the start", "edge within reach", "ahead"}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(hits[i].GetGameObject()->Name());
        EXPECT_EQ(hits[i].distance, 0);
        EXPECT_EQ(hits[i].centroid, (Vec2{0, 0}));
    }
    // The touched point: the nearest of the collider, or the origin when inside it.
    EXPECT_VEC_NEAR(hits[0].point, (Vec2{0.4f, 0}));
    EXPECT_EQ(hits[1].point, (Vec2{0, 0}));
    EXPECT_VEC_NEAR(hits[2].point, (Vec2{-0.45f, 0}));
    EXPECT_NEAR(hits[3].distance, 2, 1e-5);

    // Standing still it sees only the overlaps.
    EXPECT_EQ(Names(CircleCastAll({0, 0}, 0.5f, {0, 0})),
              (Strings{"overlapped circle", "box around the start", "edge within reach"}));
}

// A thin beam up a column of bubbles, made out of order: nearest first, grazes included.
TEST_F(PhysicsTest, ABeamMeetsTheBubblesItTouchesNearestFirst) {
    constexpr float r = 0.285f;
    Circle("fourth", {0.1f, 4}, r, nullptr, "Bubble");
    Circle("first", {0, 1}, r, nullptr, "Bubble");
    Circle("missed", {-0.39f, 3}, r, nullptr, "Bubble");  // 0.39 aside: beyond 0.285 + 0.1
    Circle("grazed", {0.38f, 2}, r, nullptr, "Bubble");

    const auto hits = CircleCastAll({0, 0}, 0.1f, {0, 1}, 3.8f);
    ASSERT_EQ(Names(hits), (Strings{"first", "grazed", "fourth"}));
    const std::vector<float> d = Distances(hits);
    EXPECT_NEAR(d[0], 1 - 0.385f, 1e-5);
    EXPECT_NEAR(d[1], 2 - std::sqrt(0.385f * 0.385f - 0.38f * 0.38f), 1e-4);
    EXPECT_NEAR(d[2], 4 - std::sqrt(0.385f * 0.385f - 0.01f), 1e-4);
    for (const auto& h : hits) EXPECT_VEC_NEAR(h.centroid, (Vec2{0, h.distance}));

    EXPECT_EQ(Names(CircleCastAll({0, 0}, 0.1f, {0, 1}, 3.5f)), (Strings{"first", "grazed"}));
}

}  // namespace
