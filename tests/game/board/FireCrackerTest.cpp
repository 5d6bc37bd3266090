// Fire crackers: how many targets they draw, the rockets' curved flights through the circles'
// crossing, and the volley as the rockets arrive.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/Camera.h"
#include "engine/tween/Paths.h"
#include "game/board/SBFireCracker.h"
#include "game/frame/AnimationConstants.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::Departures;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

// Adds a camera and a rocket count to the turn fixture. Only the curve test makes the camera,
// because it works out the screen's corner for itself to predict the control points.
class FireCracker : public TurnFixture {
protected:
    // The level screen's camera: at the origin, 5.34 high above and below.
    engine::Camera* MakeCamera() {
        engine::GameObject* o = rig.World().CreateObject("Main Camera");
        // The tag marks this as the main camera, which the curve test then asks for through
        // Camera::Main().
        o->SetTag(engine::Camera::kMainCameraTag);
        o->SetPosition({0, 0, -10});
        auto* camera = o->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5.343792f);
        return camera;
    }
    // Idle rockets stay in the list but are inactive, so the size of the list would not tell how
    // many were launched.
    int ActiveRockets(const SBFireCracker& cracker) {
        int n = 0;
        for (const auto& r : cracker.rockets) n += r->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(FireCracker, ItDrawsARocketForEachOfUpToThreeTargets) {
    const struct {
        int candidates;
        size_t targets;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {5, 3}, {10, 3}};
    // The number of targets is the smaller of the candidates and three: 2 candidates give 2
    // rockets, 10 give 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.candidates);
        std::string row = "Sf";
        // Ten cells follow the crackers, the candidates first and then blanks. With 2 candidates
        // the row reads "Sf R R" and eight dots, so every row has eleven columns.
        for (int i = 0; i < 10; ++i) row += i < c.candidates ? " R" : " .";
        Build(row + "\n . . . . . . . . . .\n");
        auto* cracker = board.As<SBFireCracker>(0, 0);
        const auto list = cracker->Resolve(level(), nullptr);
        // The list holds the targets followed by the crackers themselves, hence one more than the
        // targets. The assertion also makes the end() - 1 below valid.
        ASSERT_EQ(list.size(), c.targets + 1);
        EXPECT_EQ(list.back(), cracker);
        // Putting the targets in a set shows that no bubble was drawn twice, which would send two
        // rockets to one place.
        const std::set<Bubble*> distinct(list.begin(), list.end() - 1);
        EXPECT_EQ(distinct.size(), c.targets);
        EXPECT_EQ(distinct.count(cracker), 0u);
        EXPECT_EQ(ActiveRockets(*cracker), static_cast<int>(c.targets));
        EXPECT_TRUE(cracker->Resolve(level(), nullptr).empty()) << "a second resolution takes nothing";
    }
}

TEST_F(FireCracker, TheCirclesCrossInNoneOneOrTwoPoints) {
    const struct {
        const char* name;
        double x0, y0, r0, x1, y1, r1;
        int found;
        // The order of the two points is part of what is checked, since a random draw later picks
        // between them. For equal radii 2 and centres 2 apart, the crossing line lies at x = 1 and
        // the half chord is sqrt(4 - 1) = sqrt(3), with the lower point first.
        engine::Vec2 p1, p2;
    } cases[] = {
        {"apart", 0, 0, 1, 5, 0, 1, 0, {}, {}},
        {"one inside the other", 0, 0, 5, 1, 0, 1, 0, {}, {}},
        {"the same circle", 2, 3, 1.5, 2, 3, 1.5, 0, {}, {}},
        {"touching", 0, 0, 1, 2, 0, 1, 1, {1, 0}, {1, 0}},
        {"equal radii", 0, 0, 2, 2, 0, 2, 2, {1, -std::sqrt(3.0f)}, {1, std::sqrt(3.0f)}},
        {"unequal radii", 0, 0, 3, 4, 0, 5, 2, {0, -3}, {0, 3}},
        {"along y", 1, 1, 2, 1, 3, 2, 2, {1 + std::sqrt(3.0f), 2}, {1 - std::sqrt(3.0f), 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both points start at a value no case expects, so a call that leaves them unwritten is
        // noticed, also where NaN is the answer.
        engine::Vec2 p1{7, 7};
        engine::Vec2 p2{7, 7};
        EXPECT_EQ(SBFireCracker::FindCircleCircleIntersections(c.x0, c.y0, c.r0, c.x1, c.y1, c.r1, p1, p2), c.found);
        if (c.found == 0) {
            // Without a crossing both points become NaN. Identical circles count as this case too,
            // although they share every point.
            EXPECT_TRUE(std::isnan(p1.x) && std::isnan(p1.y) && std::isnan(p2.x) && std::isnan(p2.y));
            continue;
        }
        EXPECT_NEAR(p1.x, c.p1.x, 1e-5);
        EXPECT_NEAR(p1.y, c.p1.y, 1e-5);
        EXPECT_NEAR(p2.x, c.p2.x, 1e-5);
        EXPECT_NEAR(p2.y, c.p2.y, 1e-5);
    }
}

// The middle point of each rocket's curve, drawn from the seeded source in the order the rockets
// need it: the targets, the radius factor, then per rocket the side or the free point.
TEST_F(FireCracker, EachRocketFliesACatmullRomCurveThroughItsControlPointFacingAlongIt) {
    // Twenty rows: the far target lies beyond twice the radius, so its curve has a free point.
    std::string picture = "R Sf R\n";
    // Odd rows hold two bubbles and even rows one, which gives the far target at (19, 1) a place.
    // Rows 1 to 19 follow the first.
    for (int r = 1; r < 20; ++r) picture += r % 2 ? " R R\n" : "R . .\n";
    Build(picture);
    MakeCamera();
    auto* cracker = board.As<SBFireCracker>(0, 1);
    // Only these three may be drawn: the rest are on their way out.
    const std::vector<Bubble*> allowed{level().GetTile(0, 0), level().GetTile(1, 1), level().GetTile(19, 1)};
    // Marking the others as being destroyed takes them out of the draw, so the three allowed
    // bubbles are certain to be the three targets and only their order is random.
    for (const auto& row : level().Tiles)
        for (const auto& cell : row)
            if (Bubble* b = cell.Get(); b && b != cracker &&
                std::find(allowed.begin(), allowed.end(), b) == allowed.end())
                b->IsBeingDestroyed = true;

    constexpr uint64_t kSeed = 4242;
    engine::Random::Seed(kSeed);
    std::vector<Bubble*> pool = allowed;
    std::vector<Bubble*> targets;
    while (!pool.empty()) {
        // Draws without putting back. Erasing keeps the rest in order, so each later index means
        // the same bubble here as in the crackers' own draw.
        const size_t i = engine::Random::Index(pool.size());
        targets.push_back(pool[i]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const engine::Vec3 from = cracker->GetGameObject()->Position();
    // On a 1080 by 1920 screen this is the top right corner, about (3.01, 5.34): the half height
    // times 1080 / 1920 gives x.
    const engine::Vec2 corner = engine::Camera::Main()->ScreenToWorldPoint({1080, 1920, -10}).XY();
    float farthest = 0;
    for (Bubble* t : targets) farthest = std::max(farthest, engine::Distance(from, t->GetGameObject()->Position()));
    const float f = engine::Random::Float(1.5f, 2.0f);
    // The limits keep the circles in proportion to the screen: with a corner of (3.01, 5.34) the
    // radius stays between about 4.02 and 4.4. At a row height of 0.464 the far target is some 8.8
    // away, just over two radii, so its circle does not meet the one at the start.
    const float radius = std::clamp(farthest * f, std::hypot(2 * corner.x, corner.y),
                                    std::hypot(2 * corner.x, 1.2f * corner.y)) / 2;
    std::vector<engine::Vec3> controls;
    int free = 0;
    for (Bubble* t : targets) {
        const engine::Vec3 to = t->GetGameObject()->Position();
        engine::Vec2 p1, p2;
        const int n = SBFireCracker::FindCircleCircleIntersections(from.x, from.y, radius, to.x, to.y, radius, p1, p2);
        // Control points keep half a unit from the screen's sides, here about -2.51 to 2.51. Only
        // x is clamped; a crossing's y is used as it is.
        const float lo = 0.5f - corner.x;
        const float hi = corner.x - 0.5f;
        if (n == 2) {
            const bool first = engine::Random::Int(1, 9) % 2 == 1;
            engine::Vec2 chosen = first ? p1 : p2;
            const engine::Vec2 other = first ? p2 : p1;
            // A crossing at or below -0.5 gives way to the other unless it is the higher one. With
            // y = -2 against 3 the other is taken; with -2 against -4 the choice stands.
            if (chosen.y <= -0.5f && chosen.y <= other.y) chosen = other;
            controls.push_back({std::clamp(chosen.x, lo, hi), chosen.y, 0});
        } else {
            ASSERT_EQ(n, 0);
            ++free;
            // Drawn in separate statements because x must come from the source before y, and C++
            // leaves the order of function arguments open.
            const float x = engine::Random::Float(lo, hi);
            const float y = engine::Random::Float(-0.5f, corner.y);
            controls.push_back({x, y, 0});
        }
    }
    ASSERT_EQ(free, 1) << "one curve of each kind";

    // The prediction has used up the source, so the same seed is set again: the crackers must now
    // make the same draws in the same order.
    engine::Random::Seed(kSeed);
    const auto list = cracker->Resolve(level(), nullptr);
    // Rocket i is compared with curve i below, so the targets have to match in order and not
    // merely as a set.
    ASSERT_EQ(std::vector<Bubble*>(list.begin(), list.end() - 1), targets);
    std::vector<engine::PathCurve> curves;
    for (size_t i = 0; i < targets.size(); ++i)
        curves.emplace_back(std::vector<engine::Vec3>{from, controls[i], targets[i]->GetGameObject()->Position()},
                            engine::PathType::CatmullRom);
    // Rounded rather than cut off, because the duration times 60 can come out just under a whole
    // number and lose a frame.
    const int frames = static_cast<int>(std::lround(AnimationConstants::fireCrackerFlyDuration * 60));
    for (int k = 1; k <= frames; ++k) {
        rig.Step();
        // Progress is linear in time: frame k stands at k / frames, so the last frame gives
        // exactly 1, the target itself.
        const double t = static_cast<double>(k) / frames;
        for (size_t i = 0; i < targets.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "rocket " << i << " frame " << k);
            const engine::Vec3 at = cracker->rockets[i]->Position();
            const engine::Vec3 want = curves[i].PointAt(t);
            ASSERT_NEAR(at.x, want.x, 2e-3);
            ASSERT_NEAR(at.y, want.y, 2e-3);
            if (k == frames / 2) {
                // The direction comes from a point a hundredth further along the curve. The middle
                // frame is used because there is still curve ahead.
                const engine::Vec3 ahead = curves[i].PointAt(t + 0.01) - want;
                const float heading = std::atan2(ahead.y, ahead.x) * 180 / 3.14159265f;
                // The remainder folds the difference into -180 to 180, so a rotation of 359.5
                // against a heading of -0.5 counts as 0 and not as 360.
                const float turned = std::remainder(cracker->rockets[i]->RotationZ() - heading, 360.0f);
                EXPECT_NEAR(turned, 0, 1.0) << "facing along the curve";
            }
        }
    }
}

TEST_F(FireCracker, TheVolleyGoesAsTheRocketsArriveEachColourTargetWithItsClusterOfThree) {
    // The shot (yellow) lands at (1, 3) beside the crackers; the candidates are the six colour
    // bubbles of row 0 and the shot.
    Build(R"(
R R R Sf B B B
 . . . . . .
)");
    EventLog events(rig);
    auto* cracker = board.As<SBFireCracker>(0, 3);
    std::vector<Bubble*> everyone;
    for (int c = 0; c < 7; ++c) everyone.push_back(level().GetTile(0, c));
    // Fixed before the shot is fired, as the base for every later time; the assertion below makes
    // sure the landing frame is really the one reached.
    const uint64_t landing = rig.Frame() + static_cast<uint64_t>(FlightFrames(1, 3));
    Bubble* shot = Fire(ColorBubbleType::Yellow, 0, 3, 1, 3);
    everyone.push_back(shot);
    rig.Step(FlightFrames(1, 3));
    ASSERT_EQ(rig.Frame(), landing);
    // On the landing frame all three rockets are already out and none has arrived, so the turn
    // launches them at once rather than a frame later.
    EXPECT_EQ(ActiveRockets(*cracker), 3);
    EXPECT_EQ(Played("FireCrackerLaunch"), 3);
    EXPECT_EQ(Played("FireCrackerBlast"), 0);
    rig.Step(30);
    EXPECT_EQ(Played("FireCrackerBlast"), 3) << "as each rocket arrives";
    // Each rocket has reached its target: that is what the volley takes.
    std::set<Bubble*> going{cracker};
    for (const auto& rocket : cracker->rockets) {
        Bubble* target = nullptr;
        // The draw is random, so the targets are recognised by where the rockets ended up. The
        // crackers are left out, being no target of their own.
        for (Bubble* b : everyone)
            if (b != cracker && engine::Distance(b->GetGameObject()->Position(), rocket->Position()) < 1e-3f) target = b;
        ASSERT_NE(target, nullptr) << "a rocket that reached no bubble";
        going.insert(target);
        if (auto* colour = BubbleAs<ColorBubble>(target)) {
            // A rocket to any of the three reds takes all three, while the yellow shot has no
            // neighbour of its colour and goes alone.
            const auto cluster = LevelUtils::GetMatches(level(), colour);
            if (cluster.size() >= 3) going.insert(cluster.begin(), cluster.end());
        }
    }
    Departures d(everyone);
    Watch(d);
    for (size_t i = 0; i < everyone.size(); ++i) {
        SCOPED_TRACE(i);
        if (going.count(everyone[i])) {
            // Nothing may leave before the rockets have arrived. The crackers are in this set too,
            // so they wait for the volley as well.
            EXPECT_GE(d.frames[i], After(landing, AnimationConstants::fireCrackerFlyDuration + 0.015));
        } else {
            // A frame of 0 means the bubble never left.
            EXPECT_EQ(d.frames[i], 0u) << "not a target nor in a target's cluster";
        }
    }
    ExpectTurnCompletedOnce(events);
}

}  // namespace
