// Scroll views: normalised position both ways, the rubber band past either end and the spring
// back, inertia, axes switched at run time, drags from a button in the content, and a
// value-changed handler that writes position and velocity back.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/WidgetScene.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

// The constructor builds one vertical scroll view, and the tests drive it by writing positions or
// by scripting pointer events for coming frames and stepping the rig through them. The content
// hangs by its top edge, so its anchored y is the distance scrolled: 0 at the top, 3000 at the
// bottom, outside that range when pulled too far.
class ScrollViewTest : public ::testing::Test, public widget_tests::WidgetScene {
public:
    static constexpr float kView = 1000;     // the viewport, 1080 x 1000 at the screen's bottom
    static constexpr float kContent = 4000;  // hangs from the view's top, 3000 hidden

    ScrollViewTest() {
        GameObject* v = Box(nullptr, "view", 0, 0, 1080, kView);
        view = v->AddComponent<ScrollView>();
        GameObject* c = Box(v, "content", 0, 0, 0, kContent, false);
        content = Rt(c);
        // Anchored along the view's top edge with the pivot at its own top, the content is as wide
        // as the view and moves up as its anchored y grows.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        content->SetSizeDelta({0, kContent});
        view->SetContent(content);
        view->SetHorizontal(false);
        // One frame runs here, so each test starts from a view that has been updated once, resting
        // at the top.
        rig.Step();
    }

    // Pressed at `from`, moved 20 down on the next frame (the drag begins there), then by
    // `pull` further (negative: up) on the frame after; released `holdFrames` later.
    void Pull(Vec2 from, float pull, int holdFrames) {
        // With f the next frame to run, Step(3) plays the press and both moves, and the release
        // falls on frame f + 3 + holdFrames. For holdFrames 5 that is six more steps. The first 20
        // down only start the drag; the tests expect the overscroll to follow `pull` alone.
        const uint64_t f = rig.NextFrame();
        const Vec2 begin = from + Vec2{0, -20};
        rig.Script().Press(f, from).Move(f + 1, begin).Move(f + 2, begin + Vec2{0, -pull});
        rig.Script().Release(f + 3 + static_cast<uint64_t>(holdFrames), begin + Vec2{0, -pull});
    }
    // RubberDelta carries the direction in its sign; only the length is wanted here, and each
    // caller adds the direction itself.
    static float Shown(float d) { return std::fabs(ScrollView::RubberDelta(d, kView)); }

    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, NormalisedPositionMapsTheHiddenLength) {
    // 0 shows the content's bottom edge, 1 its top.
    const struct {
        float position, anchoredY;
    } cases[] = {{1, 0}, {0, 3000}, {0.5f, 1500}, {1.1f, -300}, {-0.08f, 3240}};
    // The anchored y is (1 - position) * 3000, so 1.1 gives -300 and -0.08 gives 3240. No frame
    // runs between writing and reading: the write takes effect at once and is not clamped.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.position);
        view->SetVerticalNormalizedPosition(k.position);
        EXPECT_NEAR(content->AnchoredPosition().y, k.anchoredY, 0.01f);
        EXPECT_NEAR(view->VerticalNormalizedPosition(), k.position, 1e-5f);
    }
}

TEST_F(ScrollViewTest, RubberBandShowsTheDampedOverscroll) {
    EXPECT_NEAR(Shown(0), 0, 1e-4f);
    // A pull as long as the view shows 1 - 1 / 1.55 = 0.355 of it, about 355 of 1000.
    EXPECT_NEAR(Shown(1000), (1 - 1 / 1.55f) * 1000, 0.01f);
    EXPECT_LT(Shown(1e7f), kView) << "never more than the view";
    // Pulled down past the top and past the bottom, by several distances.
    for (const float d : {100.0f, 400.0f, 700.0f}) {
        for (const bool top : {true, false}) {
            SCOPED_TRACE(testing::Message() << d << (top ? " at the top" : " at the bottom"));
            view->SetVerticalNormalizedPosition(top ? 1 : 0);
            // Whatever movement the pass before left is stopped, so the pull starts exactly from
            // the end of the content.
            view->StopMovement();
            rig.Step();
            Pull({540, 500}, top ? d : -d, 5);
            rig.Step(3);
            EXPECT_TRUE(view->IsDragging());
            // Shown pixels become a normalised distance by dividing by the 3000 hidden. The
            // overshoot lies above 1 at the top and below 0 at the bottom.
            const float expected = top ? 1 + Shown(d) / 3000 : -Shown(d) / 3000;
            EXPECT_NEAR(view->VerticalNormalizedPosition(), expected, 1e-4f);
            // The sixth of these frames holds the release; until then the band stays stretched.
            rig.Step(6);
            EXPECT_FALSE(view->IsDragging());
            rig.StepSeconds(1.5);
            EXPECT_NEAR(view->VerticalNormalizedPosition(), top ? 1 : 0, 1e-3f) << "sprung back";
            EXPECT_EQ(view->Velocity(), (Vec2{0, 0}));
        }
    }
}

TEST_F(ScrollViewTest, APullHeldPastEitherLimitOfTheMapIsReachable) {
    for (const bool top : {true, false}) {
        view->SetVerticalNormalizedPosition(top ? 1 : 0);
        rig.Step();
        // An overshoot of 0.08 is 240 pixels of content, so the damped 700 pull has to show more
        // than that.
        Pull({540, 500}, top ? 700 : -700, 2);
        rig.Step(3);
        if (top)
            EXPECT_GT(view->VerticalNormalizedPosition(), 1.08f);
        else
            EXPECT_LT(view->VerticalNormalizedPosition(), -0.08f);
        // These frames reach the release, and the time after it lets the spring settle before the
        // other end is tried.
        rig.Step(3);
        rig.StepSeconds(1.5);
    }
}

TEST_F(ScrollViewTest, AWrittenPositionOutsideHoldsUntilTheNextSpringStep) {
    view->SetVerticalNormalizedPosition(1.1f);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 1.1f, 1e-5f);
    rig.Step();
    const float after = view->VerticalNormalizedPosition();
    EXPECT_LT(after, 1.1f);
    EXPECT_GT(after, 1.0f) << "one step of a spring, not a jump";
    rig.StepSeconds(1);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollViewTest, AFlingCoastsAndSlowsDown) {
    // Halfway leaves 1500 of content to either side, so the fling does not start against an end.
    view->SetVerticalNormalizedPosition(0.5f);
    rig.Step();
    // 300 up over 5 frames, released while still moving.
    const uint64_t f = rig.NextFrame();
    rig.Script().Drag(f, f + 5, {540, 300}, {540, 600});
    // Six frames take in the release at f + 5, so the velocity read next is the one the content
    // coasts with.
    rig.Step(6);
    const float released = content->AnchoredPosition().y;
    const float v0 = view->Velocity().y;
    EXPECT_GT(v0, 1000) << "content moving up";
    rig.Step(10);
    EXPECT_GT(content->AnchoredPosition().y, released);
    EXPECT_LT(view->Velocity().y, v0);
    EXPECT_GT(view->Velocity().y, 0);
    // Velocity has to end at exactly zero, not merely become small.
    rig.StepSeconds(6);
    EXPECT_EQ(view->Velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, AxesCanBeSwitchedAtRunTime) {
    // With stretched anchors the 2000 is added to the view's own width, which leaves 2000 hidden
    // sideways to scroll through.
    content->SetSizeDelta({2000, kContent});  // 1080 wider
    view->SetVerticalNormalizedPosition(0.5f);
    view->SetHorizontalNormalizedPosition(0.5f);
    rig.Step();
    const Vec2 before = content->AnchoredPosition();
    // The drag is diagonal, so both axes get the same 100 of movement and only the switches decide
    // which one follows. Stopping at the end keeps inertia out of the next comparison.
    auto drag = [&] {
        const uint64_t f = rig.NextFrame();
        rig.Script().Drag(f, f + 4, {500, 500}, {400, 400});
        rig.Step(5);
        view->StopMovement();
    };
    drag();
    EXPECT_EQ(content->AnchoredPosition().x, before.x) << "horizontal off";
    EXPECT_NE(content->AnchoredPosition().y, before.y);
    view->SetHorizontal(true);
    view->SetVertical(false);
    // Read again because the first drag has moved y.
    const Vec2 middle = content->AnchoredPosition();
    drag();
    EXPECT_NE(content->AnchoredPosition().x, middle.x);
    EXPECT_EQ(content->AnchoredPosition().y, middle.y) << "vertical off";
}

TEST_F(ScrollViewTest, ADragFromAButtonInTheContentScrollsAndCancelsTheClick) {
    // The button covers 3000 of the content's 4000, so at the halfway position it fills the view,
    // and both the drag and the later tap land on it.
    GameObject* b = Box(content->GetGameObject(), "button", 0, 0, 1080, 3000);
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&clicks] { ++clicks; });
    view->SetVerticalNormalizedPosition(0.5f);
    rig.Step();
    int begins = 0, ends = 0;
    view->OnBeginDragNotice().Add([&begins](const PointerEvent&) { ++begins; });
    view->OnEndDragNotice().Add([&ends](const PointerEvent&) { ++ends; });
    const float before = content->AnchoredPosition().y;
    const uint64_t f = rig.NextFrame();
    rig.Script().Drag(f, f + 4, {540, 300}, {540, 500});
    rig.Step(5);
    EXPECT_GT(content->AnchoredPosition().y, before + 150);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clicks, 0);
    Click({540, 500});
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
}

// The map's pull: on every change past -0.08 moving further out, the handler turns the velocity
// round and writes the position back to -0.08.
TEST_F(ScrollViewTest, AValueChangedHandlerWritesPositionAndVelocityWithoutRecursion) {
    view->SetVerticalNormalizedPosition(0);
    rig.Step();
    int calls = 0, depth = 0, deepest = 0, writes = 0;
    std::vector<uint64_t> frames;
    // `depth` rises on entry and falls on exit, so a write in here that called the handler again
    // would show as a deepest value of 2.
    view->OnValueChanged().Add([&](Vec2 p) {
        ++calls, ++depth;
        deepest = std::max(deepest, depth);
        frames.push_back(rig.Frame());
        // Positive velocity moves the content up, which at the bottom end means further out. On
        // the way back the handler leaves the view alone.
        if (p.y < -0.08f && view->Velocity().y > 0) {
            ++writes;
            view->SetVelocity({0, -std::fabs(view->Velocity().y)});
            view->SetVerticalNormalizedPosition(-0.08f);
        }
        --depth;
    });
    const uint64_t f = rig.NextFrame();
    rig.Script().Press(f, {540, 300});
    // Twenty moves of 40 take the pointer from 300 to 1100. It keeps pulling after each write, so
    // the limit is passed again and the handler has to write more than once.
    for (uint64_t i = 1; i <= 20; ++i) rig.Script().Move(f + i, {540, 300 + 40.0f * static_cast<float>(i)});
    rig.Step(21);
    EXPECT_EQ(deepest, 1);
    EXPECT_GE(writes, 2) << "the pull went past the limit more than once";
    EXPECT_NEAR(view->VerticalNormalizedPosition(), -0.08f, 1e-5f) << "the write holds while held";
    // Frames are recorded in rising order, so comparing neighbours is enough to find two calls in
    // one frame.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]) << "once a frame at most";
    const int before = calls;
    rig.Step(5);
    EXPECT_EQ(calls, before) << "held still: the written position is not a change";
    rig.Script().Release(rig.NextFrame(), {540, 1100});
    rig.StepSeconds(1.5);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0, 1e-3f);
}

}  // namespace
