/*
 * Checks easing curves first as plain functions of progress and then through a running tween. A
 * table of inputs and expected outputs pins points inside the curves, a loop over the enum pins
 * both ends and inputs outside 0 to 1, and a fine scan finds the top of OutBack. The last test
 * sets no ease and recognises the default by where the tween stands halfway.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    double t;
    double expected;
};

// Points off the published curves, worked out by hand; a slip in a formula shows here.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.3, 0.3},
    {Ease::InQuad, 0.5, 0.25},
    {Ease::OutQuad, 0.5, 0.75},
    {Ease::InOutQuad, 0.25, 0.125},
    {Ease::InOutQuad, 0.75, 0.875},
    {Ease::InCubic, 0.5, 0.125},
    {Ease::OutCubic, 0.5, 0.875},
    {Ease::InOutCubic, 0.25, 0.0625},
    {Ease::InOutCubic, 0.75, 0.9375},
    {Ease::InSine, 0.5, 1 - std::sqrt(0.5)},
    {Ease::OutSine, 0.5, std::sqrt(0.5)},
    {Ease::InOutSine, 0.25, (1 - std::sqrt(0.5)) / 2},
    {Ease::InBack, 0.5, 2.70158 * 0.125 - 1.70158 * 0.25},
    {Ease::OutBack, 0.5, 1 - 2.70158 * 0.125 + 1.70158 * 0.25},
    {Ease::InOutBack, 0.25, 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2},
    {Ease::InOutBack, 0.75, 1 - 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2},
    {Ease::OutBounce, 0.5, 0.765625},
    {Ease::OutBounce, 0.2, 7.5625 * 0.04},
    {Ease::InBounce, 0.5, 0.234375},
    {Ease::InOutBounce, 0.25, 0.1171875},
    {Ease::InOutBounce, 0.75, 0.8828125},
};

TEST(Ease, CurvesMatchTheirFormulas) {
    for (const EaseCase& c : kEaseCases)
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-6) << engine::EaseName(c.ease) << " at " << c.t;
}

// The loop casts 0 up to InOutBounce to eases, so the enum values must have no gaps, and an ease
// declared after InOutBounce needs a new bound to be covered.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(engine::Evaluate(e, 0), 0.0) << engine::EaseName(e);
        EXPECT_EQ(engine::Evaluate(e, 1), 1.0) << engine::EaseName(e);
        EXPECT_EQ(engine::Evaluate(e, -0.5), 0.0) << engine::EaseName(e);
        EXPECT_EQ(engine::Evaluate(e, 1.5), 1.0) << engine::EaseName(e);
    }
}

TEST(Ease, OutBackOvershootsByTheStandardAmount) {
    double peak = 0;
    // The top lies near t = 0.58, and steps of 0.001 pass close enough to it for the tolerance.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, engine::Evaluate(Ease::OutBack, i / 1000.0));
    EXPECT_NEAR(peak, 1.1, 0.001);  // the well-known ~10 % of an overshoot of 1.70158
}

using tween_tests::TweenTest;

TEST_F(TweenTest, ATweenWithoutAnEaseUsesOutQuad) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    float x = 0;
    engine::Tween::To<float>([&] { return x; }, [&](float v) { x = v; }, 10, 1.0f);
    // Thirty frames are half of the one second: OutQuad gives 0.75 there, so x is 7.5, where a
    // linear tween would stand at 5.
    rig.Step(30);
    EXPECT_NEAR(x, 7.5f, 1e-3);
}

}  // namespace
