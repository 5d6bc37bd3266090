// Each collider kind read from its object's world transform: boxes turning, edge chains,
// circle radii under scale, and colliders following a parent that scrolls.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Physics2D::CircleCastAll;
using engine::Physics2D::Raycast;
using engine::Physics2D::RaycastAll;
using engine::Vec2;
using engine::Vec3;
using physics_tests::Names;
using physics_tests::PhysicsTest;
using Strings = std::vector<std::string>;

// Builds colliders through the fixture's helpers, places them by the transforms of their objects
// and parents, and checks ray queries against distances and points worked out by hand. Several
// tests pair a hit with a ray just outside the shape, so a collider that is too big fails as well
// as one that is too small. Where a table makes a new collider for each case, the parent is
// destroyed and the rig stepped before the next one takes its place.
const float kHalfDiagonal = std::sqrt(2.0f) / 2;

TEST_F(PhysicsTest, ABoxTurnsWithItsObject) {
    struct Case {
        const char* what;
        Vec2 size;
        float degrees;
        float parentDegrees;
        Vec3 scale;
        Vec2 offset;
        Vec2 origin;  // every ray runs along +x
        float distance;
        Vec2 point;
        float missY;  // just past the turned box
    };
    // Offset under a turned parent: (1, 0) turns to (0, 1), so the half-unit box spans y 0.75 to
    // 1.25 and its left side is at x = -0.25, 4.75 from the ray's start; y = 1.3 misses. In the
    // stretched case the order matters: scaling first gives a 2 x 1 box that stands 2 high once
    // turned and is met at y = 0.8, while turning first would leave its top at 0.5.
    const Case cases[] = {
        {"unturned", {2, 1}, 0, 0, Vec3::One(), {}, {-5, 0.4f}, 4, {-1, 0.4f}, 0.55f},
        {"turned a quarter", {2, 1}, 90, 0, Vec3::One(), {}, {-5, 0.8f}, 4.5f, {-0.5f, 0.8f}, 1.05f},
        {"a square on its corner", {1, 1}, 45, 0, Vec3::One(), {}, {-5, 0}, 5 - kHalfDiagonal, {-kHalfDiagonal, 0}, 0.72f},
        {"turned by its parent, offset turned too", {0.5f, 0.5f}, 0, 90, Vec3::One(), {1, 0}, {-5, 1}, 4.75f, {-0.25f, 1}, 1.3f},
        {"stretched along its own x, then turned", {1, 1}, 90, 0, {2, 1, 1}, {}, {-5, 0.8f}, 4.5f, {-0.5f, 0.8f}, 1.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* parent = Object("parent");
        parent->SetLocalRotationZ(c.parentDegrees);
        auto* box = Box("box", {}, c.size, c.degrees, parent);
        box->GetGameObject()->SetLocalScale(c.scale);
        box->SetOffset(c.offset);

        const auto hit = Raycast(c.origin, {1, 0});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4);
        EXPECT_VEC_NEAR(hit->point, c.point);
        EXPECT_FALSE(Raycast({-5, c.missY}, {1, 0}));
        // The next box goes to the same place, so this one has to be gone before the next ray.
        // Destroying the parent is the only clean-up the box gets.
        rig.World().Destroy(parent);
        rig.Step();
    }
}

TEST_F(PhysicsTest, AnEdgeChainIsHitOnceWhereTheRayFirstMeetsIt) {
    Edge("vee", {{-1, 1}, {0, 0}, {1, 1}});
    struct Case {
        const char* what;
        Vec2 origin, direction;
        float distance;  // < 0: a miss
        Vec2 point;
    };
    // The ray at y = 0.5 meets the left arm at x = -0.5 and would meet the right one at x = 0.5;
    // only the nearer crossing may be reported. The ray along the arm has a direction of length √2
    // and still expects a distance of √2, so distances are in world units and not in multiples of
    // the direction.
    const Case vee[] = {
        {"into the corner", {0, -1}, {0, 1}, 1, {0, 0}},
        {"into one arm", {0.5f, -1}, {0, 1}, 1.5f, {0.5f, 0.5f}},
        {"down into the arms, crossing both", {-2, 0.5f}, {1, 0}, 1.5f, {-0.5f, 0.5f}},
        {"past the end", {1.01f, -1}, {0, 1}, -1, {}},
        {"along an arm, from beyond its end", {2, 2}, {-1, -1}, std::sqrt(2.0f), {1, 1}},
    };
    for (const Case& c : vee) {
        SCOPED_TRACE(c.what);
        const auto hits = RaycastAll(c.origin, c.direction);
        if (c.distance < 0) {
            EXPECT_TRUE(hits.empty());
            continue;
        }
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-4);
        EXPECT_VEC_NEAR(hits[0].point, c.point);
    }
}

// Along x = 0 the three segments are crossed at y = 1.5, 2.5 and 3.5, and the nearest crossing
// stands for the whole chain. The circle behind it shows that the query still goes on to other
// colliders.
TEST_F(PhysicsTest, AZigzagChainCrossedThreeTimesIsOneHit) {
    Edge("zigzag", {{-1, 1}, {1, 2}, {-1, 3}, {1, 4}});
    Circle("beyond", {0, 6}, 0.5f);
    const auto hits = RaycastAll({0, 0}, {0, 1});
    ASSERT_EQ(Names(hits), (Strings{"zigzag", "beyond"}));
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5);
}

TEST_F(PhysicsTest, AnEdgeChainFollowsItsOffsetScaleAndTurn) {
    engine::GameObject* parent = Object("parent", {10, 0});
    parent->SetLocalRotationZ(90);
    // The offset is added before the scale: (-1, 0) becomes (-1, 1), then (-2, 2). Added after it,
    // the line would end up at x = 9 instead of 8.
    auto* edge = Edge("line", {{-1, 0}, {1, 0}}, parent);
    edge->GetGameObject()->SetLocalScale({2, 2, 1});
    edge->SetOffset({0, 1});
    // Local (x, 1) is scaled to (2x, 2), then turned a quarter to (-2, 2x) about the parent at
    // (10, 0): the line x = 8 from y = -2 to 2.
    const std::vector<Vec2> world = edge->WorldPoints();
    ASSERT_EQ(world.size(), 2u);
    // The points keep their order through the transform, so the chain's first point is the lower
    // end.
    EXPECT_VEC_NEAR(world[0], (Vec2{8, -2}));
    EXPECT_VEC_NEAR(world[1], (Vec2{8, 2}));
    const auto hit = Raycast({0, 1.5f}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_VEC_NEAR(hit->point, (Vec2{8, 1.5f}));
    EXPECT_FALSE(Raycast({0, 2.5f}, {1, 0}));
}

TEST_F(PhysicsTest, AChainOfFewerThanTwoPointsIsRefused) {
    auto* edge = Edge("line", {{0, 1}, {0, 3}});
    edge->SetPoints({{5, 5}});
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "a chain needs two points"));
    // A refused call leaves the earlier chain in place, both in the stored points and in what the
    // ray below meets.
    EXPECT_EQ(edge->Points(), (std::vector<Vec2>{{0, 1}, {0, 3}}));
    // Along the line from below: met at its near end.
    const auto hit = Raycast({0, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_VEC_NEAR(hit->point, (Vec2{0, 1}));
}

// The radius is multiplied by the larger of the absolute world scales in x and y. Through the
// parent these are 2 x 1 = 2 and 1 x 3 = 3, giving 0.5 x 3 = 1.5; multiplying the largest scale of
// each object instead would give 3.
TEST_F(PhysicsTest, ACircleRadiusTakesTheLargerWorldScale) {
    struct Case {
        const char* what;
        Vec3 parentScale, scale;
        float radius;
    };
    const Case cases[] = {
        {"unscaled", Vec3::One(), Vec3::One(), 0.5f},
        {"wide", Vec3::One(), {2, 0.5f, 1}, 1},
        {"tall", Vec3::One(), {0.5f, 3, 1}, 1.5f},
        {"mirrored", Vec3::One(), {-4, 1, 1}, 2},
        {"through the parent", {2, 1, 1}, {1, 3, 1}, 1.5f},
        {"depth ignored", Vec3::One(), {1, 1, 10}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* parent = Object("parent");
        parent->SetLocalScale(c.parentScale);
        auto* circle = Circle("bubble", {}, 0.5f, parent);
        circle->GetGameObject()->SetLocalScale(c.scale);
        EXPECT_FLOAT_EQ(circle->WorldRadius(), c.radius);
        const auto hit = Raycast({0, -10}, {0, 1});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, 10 - c.radius, 1e-5);
        // The upward ray above measures the vertical reach and this one the sideways reach, so
        // under an uneven scale the shape has to stay a circle and not become an ellipse.
        EXPECT_FALSE(Raycast({c.radius + 0.01f, -10}, {0, 1}));
        rig.World().Destroy(parent);
        rig.Step();
    }
}

TEST_F(PhysicsTest, ACircleOffsetIsScaledWithItsObject) {
    auto* circle = Circle("bubble", {1, 0}, 0.5f);
    circle->GetGameObject()->SetLocalScale({2, 1, 1});
    circle->SetOffset({1, 0});
    // The object stands at x = 1 and its offset of 1 is doubled by the scale, so the centre is at
    // 1 + 2 = 3.
    EXPECT_VEC_NEAR(circle->WorldCentre(), (Vec2{3, 0}));
    const auto hit = Raycast({3, -5}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4, 1e-5);  // radius 0.5 x 2
}

// The board scrolls by moving its container; the bubbles and the top line under it follow
// without anything telling the queries.
TEST_F(PhysicsTest, CollidersFollowTheirScrolledParent) {
    engine::GameObject* grid = Object("grid");
    Circle("bubble", {1, 3}, 0.285f, grid, "Bubble");
    Box("top line", {0, 6}, {20, 0.2f}, 0, grid);

    // Runs a new query on each call, so the same lambda sees the grid before and after it moves.
    auto up = [](float x) { return RaycastAll({x, -5}, {0, 1}); };
    ASSERT_EQ(Names(up(1)), (Strings{"bubble", "top line"}));
    EXPECT_NEAR(up(1)[0].distance, 8 - 0.285f, 1e-5);
    // At x = 0 the ray passes left of the bubble, which starts at x = 0.715, and meets the
    // underside of the top line at 6 - 0.1 = 5.9, which is 10.9 from y = -5.
    EXPECT_NEAR(up(0)[0].distance, 10.9f, 1e-5);

    // No step follows the move: the queries below have to read the new position at once.
    grid->SetLocalPosition({0, -2, 0});
    EXPECT_NEAR(up(1)[0].distance, 6 - 0.285f, 1e-5);
    EXPECT_NEAR(up(0)[0].distance, 8.9f, 1e-5);
    // A zero direction makes the ray a test of a single point, here the bubble's new centre.
    EXPECT_EQ(Names(RaycastAll({1, 1}, {0, 0})), (Strings{"bubble"}));
    // The cast circle stops when the centres are 0.285 + 0.1 = 0.385 apart.
    EXPECT_NEAR(CircleCastAll({1, -5}, 0.1f, {0, 1})[0].centroid.y, 1 - 0.385f, 1e-5);

    rig.Step(3);
    grid->SetLocalPosition({0.5f, -2, 0});
    // The bubble's centre is now at x = 1.5 and its left edge at 1.215, so its old place is empty.
    EXPECT_TRUE(RaycastAll({1, 1}, {0, 0}).empty());
    EXPECT_EQ(Names(RaycastAll({1.5f, 1}, {0, 0})), (Strings{"bubble"}));
}

}  // namespace
