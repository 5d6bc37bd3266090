// Paths and jumps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/Paths.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::PathCurve;
using engine::PathMode;
using engine::PathOptions;
using engine::PathType;
using engine::Tween;
using engine::Vec3;
using tween_tests::TweenTest;

// Straight pieces let the tests below work out positions by hand; the other options keep their
// defaults.
PathOptions Straight() {
    PathOptions o;
    o.type = PathType::Linear;
    return o;
}

// Three points make two segments of ten samples, plus one for the starting point: 21 in all.
// Neighbouring segments share their joint, so the given points sit at indices 0, 10 and 20.
TEST(PathCurve, CatmullRomTakesTenSamplesPerSegmentThroughEveryPoint) {
    const std::vector<Vec3> points{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const PathCurve curve(points, PathType::CatmullRom);
    ASSERT_EQ(curve.Samples().size(), 2u * PathCurve::kSamplesPerSegment + 1);
    EXPECT_EQ(curve.Samples()[0], points[0]);
    EXPECT_EQ(curve.Samples()[PathCurve::kSamplesPerSegment], points[1]);
    EXPECT_EQ(curve.Samples().back(), points[2]);
    // A curve, not the two straight pieces: the sample between them leaves the corner's lines.
    const Vec3 mid = curve.Samples()[PathCurve::kSamplesPerSegment + 1];
    // On straight pieces x would be exactly 10 after the corner; the curve swings beyond it.
    EXPECT_GT(mid.x, 10);
}

// It starts where the object is when the tween starts (after the delay), then visits every point.
TEST_F(TweenTest, APathStartsWhereTheObjectIsWhenItStarts) {
    engine::GameObject* o = Make("o");
    // The delay lasts 30 frames and the object is moved at frame 10, inside it. A start read when
    // the tween was created would give a route from the origin instead of from (0, -10).
    Tween::Path(o, {{10, 0, 0}, {10, 10, 0}}, 1, Straight()).SetDelay(0.5f).SetEase(Ease::Linear);
    rig.Step(10);
    o->SetPosition({0, -10, 0});
    rig.Step(50);
    // Half of sqrt(200) + 10, measured from (0, -10): on the first piece.
    const float half = (std::sqrt(200.0f) + 10) / 2;
    // The route is 14.14 + 10 = 24.14 long and frame 60 is halfway through it, at 12.07. That is
    // 0.854 of the first piece, so the object stands near (8.54, -1.46).
    const float along = half / std::sqrt(200.0f);
    EXPECT_CLOSE(o->Position(), (Vec3{10 * along, -10 + 10 * along, 0}));
    rig.Step(30);
    EXPECT_EQ(o->Position(), (Vec3{10, 10, 0}));
}

// At 0.00005 from the object the first point is merged with the start, while at 0.01 it stays a
// point of its own. Keeping a near duplicate would add a segment of almost no length and change
// the curve and its timing.
TEST_F(TweenTest, AFirstPointOnTheObjectsSpotIsNotVisitedTwice) {
    struct Case {
        float firstX;
        std::vector<Vec3> route;
    };
    const Case cases[] = {
        {0.00005f, {{0, 0, 0}, {10, 0, 0}, {20, 10, 0}}},
        {0.01f, {{0, 0, 0}, {0.01f, 0, 0}, {10, 0, 0}, {20, 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstX);
        engine::GameObject* o = Make("o");
        // No options are passed, so the comparison also pins CatmullRom as the default type. With
        // a linear ease, progress equals the argument given to PointAt.
        Tween::Path(o, {{c.firstX, 0, 0}, {10, 0, 0}, {20, 10, 0}}, 1).SetEase(Ease::Linear);
        const PathCurve expected(c.route, PathType::CatmullRom);
        for (int frame = 15; frame <= 60; frame += 15) {
            rig.Step(15);
            EXPECT_CLOSE(o->Position(), expected.PointAt(frame / 60.0));
        }
    }
}

TEST_F(TweenTest, PathsRunAtConstantSpeed) {
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        SCOPED_TRACE(type == PathType::Linear ? "straight" : "curved");
        engine::GameObject* o = Make("o");
        PathOptions options;
        options.type = type;
        // Pieces of 2, 10 and 20: even steps only if speed ignores where the points are.
        Tween::Path(o, {{2, 0, 0}, {12, 0, 0}, {12, 20, 0}}, 1, options).SetEase(Ease::Linear);
        std::vector<float> steps;
        Vec3 last = o->Position();
        for (int i = 0; i < 60; ++i) {
            rig.Step(1);
            // This is the straight distance between two frames, so a step that spans a corner
            // measures shorter than the way travelled.
            steps.push_back(engine::Distance(last, o->Position()));
            last = o->Position();
        }
        const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
        // The straight route is 32 long, or 0.533 a frame, and its corner at 12 falls at frame
        // 22.5. That step covers 0.267 along each leg and measures 0.377, a ratio of 0.71, just
        // above the limit of 0.65.
        EXPECT_GT(*shortest / *longest, type == PathType::Linear ? 0.65f : 0.97f);  // a straight path cuts one corner
        EXPECT_EQ(o->Position(), (Vec3{12, 20, 0}));
    }
}

TEST_F(TweenTest, APathCanTurnPlusXAlongItself) {
    engine::GameObject* o = Make("o");
    PathOptions options = Straight();
    options.orientToPath = true;
    Tween::Path(o, {{10, 0, 0}, {10, 10, 0}}, 1, options).SetEase(Ease::Linear);
    // The route is 20 long: frame 15 is at 5, on the piece along x, and frame 45 is at 15, on the
    // piece going up.
    rig.Step(15);
    EXPECT_NEAR(o->RotationZ(), 0, 1e-3);
    rig.Step(30);
    EXPECT_NEAR(o->RotationZ(), 90, 1e-3);
    rig.Step(15);
    EXPECT_NEAR(o->RotationZ(), 90, 1e-3);  // at the end: the heading of the last stretch
}

// The parent stands at x = 100, so a world end of x = 10 reads as -90 in local space. In XY mode
// the z of 100 in the path is ignored and the object keeps its 5.
TEST_F(TweenTest, PathsIn3DOrTheXYPlaneInWorldOrLocalSpace) {
    struct Case {
        const char* name;
        PathMode mode;
        bool local;
        Vec3 localEnd;
    };
    const Case cases[] = {
        {"3-D, world", PathMode::Full3D, false, {-90, 0, 100}},
        {"x-y, world", PathMode::XY, false, {-90, 0, 5}},
        {"3-D, local", PathMode::Full3D, true, {10, 0, 100}},
        {"x-y, local", PathMode::XY, true, {10, 0, 5}},
    };
    engine::GameObject* parent = Make("parent", {100, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* o = Make("o", {0, 0, 5}, parent);
        PathOptions options = Straight();
        options.mode = c.mode;
        options.local = c.local;
        Tween::Path(o, {{10, 0, 100}}, 0.5f, options);
        rig.Step(30);
        EXPECT_EQ(o->LocalPosition(), c.localEnd);
    }
}

// Two hops of height 2 share the second, 30 frames each, so the tops fall at frames 15 and 45 and
// the landing between them at frame 30.
TEST_F(TweenTest, AJumpHopsToItsEndPoint) {
    engine::GameObject* o = Make("o");
    Tween::Jump(o, {10, 0, 0}, 2, 2, 1).SetEase(Ease::Linear).OnComplete(Note("landed"));
    rig.Step(15);
    EXPECT_CLOSE(o->Position(), (Vec3{2.5f, 2, 0}));  // top of the first hop
    rig.Step(15);
    EXPECT_CLOSE(o->Position(), (Vec3{5, 0, 0}));  // down between the hops
    rig.Step(15);
    EXPECT_CLOSE(o->Position(), (Vec3{7.5f, 2, 0}));
    rig.Step(15);
    EXPECT_EQ(o->Position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"landed@60"}));
}

TEST_F(TweenTest, ALocalJumpRisesOnTopOfTheStraightLine) {
    engine::GameObject* parent = Make("parent", {100, 100, 0});
    engine::GameObject* o = Make("o", {}, parent);
    Tween::LocalJump(o, {10, 4, 0}, 1, 1, 1).SetEase(Ease::Linear);
    rig.Step(30);
    // Halfway along the line is (5, 2), and the top of the single hop adds 1 to y. The parent's
    // offset of 100 plays no part.
    EXPECT_CLOSE(o->LocalPosition(), (Vec3{5, 2 + 1, 0}));
    rig.Step(30);
    EXPECT_EQ(o->LocalPosition(), (Vec3{10, 4, 0}));
}

}  // namespace
