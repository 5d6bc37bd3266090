// The aim's casts from where they really start: inside the launcher's bubble, and on the wall a
// bounced cast left from. The top line reaches past both walls, as on the board.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Physics2D::Raycast;
using engine::Physics2D::RaycastAll;
using engine::Vec2;
using engine::Vec3;
using physics_tests::Names;
using Strings = std::vector<std::string>;

constexpr Vec2 kLauncher{0, -8};
constexpr float kTopLineY = 4.4f;

// Walls with inner faces at x = -3 and 3, standing from y = -10 to 10.
void BuildField(testing_support::TestRig& rig, bool edgeTopLine) {
    auto place = [&](const char* name, Vec2 at, const char* layer) {
        engine::GameObject* o = rig.World().CreateObject(name);
        o->SetLocalPosition(Vec3(at));
        o->SetLayer(layer);
        return o;
    };
    place("launcher bubble", kLauncher, "Bubble")->AddComponent<engine::CircleCollider2D>()->SetRadius(0.285f);
    place("left wall", {-3.25f, 0}, "Wall")->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 20});
    place("right wall", {3.25f, 0}, "Wall")->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 20});
    engine::GameObject* top = place("top line", {0, kTopLineY}, "Default");
    if (edgeTopLine) {
        top->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-40, 0}, {40, 0}});
    } else {
        auto* box = top->AddComponent<engine::BoxCollider2D>();
        box->SetSize({80, 0.2f});
        box->SetOffset({0, 0.1f});  // bottom face on the line
    }
}

// Aims from just above the forbidden 30 degrees to 52: the wall comes before the top line, and
// after the bounce the far wall does too. The wall hit lands within float error of the face, on
// either side of it, and the bounce starts there.
TEST(PhysicsAim, TheLaunchersCastEndsOnTheWallAndTheBounceStartsFromIt) {
    for (const bool edgeTopLine : {false, true}) {
        testing_support::TestRig rig;
        BuildField(rig, edgeTopLine);
        for (float degrees = 31; degrees <= 52; degrees += 0.25f) {
            SCOPED_TRACE(std::string(edgeTopLine ? "edge" : "box") + " top line, aim at " + std::to_string(degrees));
            const float angle = degrees * std::numbers::pi_v<float> / 180;
            const Vec2 aim{std::cos(angle), std::sin(angle)};

            // The straight aim ray starts inside the launcher's bubble: that bubble is the nearest hit.
            const auto straight = Raycast(kLauncher, aim);
            ASSERT_TRUE(straight);
            EXPECT_EQ(straight->GetGameObject()->Name(), "launcher bubble");
            EXPECT_EQ(straight->distance, 0);
            EXPECT_EQ(straight->point, kLauncher);

            // Exactly three hits, the second a wall: the aim walk bounces there.
            const auto first = RaycastAll(kLauncher, aim);
            ASSERT_EQ(Names(first), (Strings{"launcher bubble", "right wall", "top line"}));
            EXPECT_EQ(first[0].point, kLauncher);
            EXPECT_NEAR(first[1].point.x, 3, 1e-4);
            EXPECT_NEAR(first[1].point.y, kLauncher.y + 3 * std::tan(angle), 1e-4);
            EXPECT_NEAR(first[2].point.y, kTopLineY, 1e-4);
            EXPECT_GT(first[2].point.x, 3.5f) << "met beyond the wall";

            // The bounce leaves from that hit, mirrored: it starts on the wall, so that wall comes
            // first and the walk goes on past it to the other wall.
            const Vec2 from = first[1].centroid;
            const auto bounce = RaycastAll(from, {-aim.x, aim.y});
            ASSERT_EQ(Names(bounce), (Strings{"right wall", "left wall", "top line"}));
            EXPECT_EQ(bounce[0].distance, 0);
            EXPECT_EQ(bounce[0].point, from);
            EXPECT_NEAR(bounce[1].point.x, -3, 1e-4);
        }
    }
}

}  // namespace
