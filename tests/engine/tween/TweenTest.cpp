// Lone tweens: timing, order, the kinds, loops and callbacks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
using tween_tests::TweenTest;
using tween_tests::UpdateHook;

// ---- Timing and order ----

TEST_F(TweenTest, HalfASecondIsThirtyFramesFirstMovedTheFrameAfterCreation) {
    // At a sixtieth of a second per frame, 0.5 s is 30 frames, and the linear ease makes each
    // frame worth 10/30 of a unit.
    engine::GameObject* ball = Make("ball");
    Tween t = Tween::MoveX(ball, 10, 0.5f).SetEase(Ease::Linear).OnComplete(Note("done"));
    EXPECT_EQ(ball->Position().x, 0);
    rig.Step(1);
    EXPECT_NEAR(ball->Position().x, 10.0f / 30, 1e-4);
    rig.Step(28);
    EXPECT_FALSE(t.IsComplete());
    // The 29th frame gives 29 * 10 / 30, about 9.667. Values on the way carry summed float time
    // and need a tolerance, while the last frame lands on the target itself and is compared
    // exactly.
    EXPECT_NEAR(ball->Position().x, 29 * 10.0f / 30, 1e-4);
    rig.Step(1);
    EXPECT_EQ(ball->Position().x, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"done@30"}));
}

// Wherever in frame N it is made, it first moves in N+1 and ends 30 frames after N.
TEST_F(TweenTest, OneMadeDuringAFrameFirstMovesInTheNext) {
    // A throwaway value for the timer tween below to drive.
    float unused = 0;
    for (const bool inUpdate : {true, false}) {
        SCOPED_TRACE(inUpdate ? "made in Update" : "made in another tween's callback");
        events.clear();
        // Counted from the current frame because the rig keeps running from the first case into
        // the second.
        const uint64_t made = rig.Frame() + 10;
        engine::GameObject* ball = Make("ball");
        // Captures by reference, so it may run only while this pass of the loop is alive. With no
        // ease set, the check after one frame asks only for some movement.
        auto make = [&] { Tween::MoveX(ball, 10, 0.5f).OnComplete(Note("done")); };
        auto* hook = Make("hook")->AddComponent<UpdateHook>();
        if (inUpdate) {
            // The hook runs in every frame's Update, and the frame test makes it create the tween
            // once.
            hook->hook = [&] {
                if (rig.Frame() == made) make();
            };
        } else {
            // This tween is a timer: made at frame made - 10 and ten frames long, it completes in
            // frame made, so make runs in the middle of that frame's tween phase.
            Tween::To<float>([&] { return unused; }, [&](float v) { unused = v; }, 1, 10 / 60.0f).OnComplete(make);
        }
        // Ends on frame made itself. A tween that also advanced in the frame of its creation would
        // already have moved the ball here.
        rig.Step(10);
        EXPECT_EQ(ball->Position().x, 0);
        rig.Step(1);
        EXPECT_GT(ball->Position().x, 0);
        rig.Step(29);
        // The hook object outlives this pass of the loop, but its closure refers to the pass's
        // locals, so it has to be emptied before they go out of scope.
        hook->hook = nullptr;
        EXPECT_EQ(events, (std::vector<std::string>{At("done", made + 30)}));
    }
}

// The order is that in which the tweens were started, not that of their objects: b's tween is made
// before a's although a was created first. c's starts at frame 10 and lasts 20 frames, so it also
// ends at frame 30 and reports last.
TEST_F(TweenTest, TweensEndingInOneFrameCallBackInStartOrder) {
    engine::GameObject* a = Make("a");
    engine::GameObject* b = Make("b");
    engine::GameObject* c = Make("c");
    Tween::MoveX(b, 1, 0.5f).OnComplete(Note("b"));
    Tween::MoveX(a, 1, 0.5f).OnComplete(Note("a"));
    rig.Step(10);
    Tween::MoveX(c, 1, 20 / 60.0f).OnComplete(Note("c"));
    rig.Step(20);
    EXPECT_EQ(events, (std::vector<std::string>{"b@30", "a@30", "c@30"}));
}

// An empty component, needed because routines are started on one.
struct RoutineOwner : engine::Component {};

// Both parameters are taken by value: the coroutine's frame keeps its own copies, so the
// temporaries passed by the caller may die while it is suspended.
engine::Routine WaitSeconds(float seconds, std::function<void()> then) {
    co_await engine::Seconds(seconds);
    then();
}

// The routine is started before the tween and still reports second, so the order comes from the
// phases of the frame and not from who started first. Ten spare frames follow, and the recorded
// frame numbers pin both ends to frame 30.
TEST_F(TweenTest, ATweenAndARoutineOfEqualLengthEndInOneFrameTweenFirst) {
    auto* owner = Make("owner")->AddComponent<RoutineOwner>();
    owner->StartRoutine(WaitSeconds(0.5f, Note("routine")));
    Tween::MoveX(owner->GetGameObject(), 1, 0.5f).OnComplete(Note("tween"));
    rig.Step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"tween@30", "routine@30"}));
}

// The delay is 15 frames and the tween 30. Moved to 4 at frame 5, the ball is halfway from 4 to 10
// at frame 30, which is 7. A start value taken at creation would give 5 there.
TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
    engine::GameObject* ball = Make("ball");
    Tween::MoveX(ball, 10, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    rig.Step(5);
    EXPECT_EQ(ball->Position().x, 0);  // nothing is touched during the delay
    ball->SetPosition({4, 0, 0});
    rig.Step(10 + 15);  // the delay, then half the tween
    EXPECT_NEAR(ball->Position().x, 7, 1e-3);
    rig.Step(15);
    EXPECT_EQ(ball->Position().x, 10);
}

// With a time scale of 0 the scaled tween gets no time and stays at its start, while the unscaled
// one finishes in its usual 30 frames.
TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    engine::GameObject* scaled = Make("scaled");
    engine::GameObject* unscaled = Make("unscaled");
    Tween::MoveX(scaled, 10, 0.5f);
    Tween::MoveX(unscaled, 10, 0.5f).SetUnscaledTime();
    engine::Time::SetTimeScale(0);
    rig.Step(30);
    EXPECT_EQ(scaled->Position().x, 0);
    EXPECT_EQ(unscaled->Position().x, 10);
}

// ---- Property tweens ----

template <class T> struct Property {
    T value;
    // The getter and the setter both hold this object's address, so a Property must stay where it
    // is and outlive the tween that uses it.
    Tween::Getter<T> Get() {
        return [this] { return value; };
    }
    Tween::Setter<T> Set() {
        return [this](T v) { value = v; };
    }
};

// To, From, By and relative To on one type: the value half way and at the end. From and By
// work from the value the property has when the tween starts, not when it is made.
template <class T> void CheckForms(testing_support::TestRig& rig, T atStart, T given, T half[4], T end[4]) {
    // The form number also indexes half and end: 0 is To, 1 From, 2 By and 3 a relative To.
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        // Starts at zero on purpose, so that a start value read at creation would differ from
        // atStart and fail the checks.
        Property<T> p{T{}};
        Tween t;
        if (form == 0) t = Tween::To<T>(p.Get(), p.Set(), given, 0.5f);
        if (form == 1) t = Tween::From<T>(p.Get(), p.Set(), given, 0.5f);
        if (form == 2) t = Tween::By<T>(p.Get(), p.Set(), given, 0.5f);
        if (form == 3) t = Tween::To<T>(p.Get(), p.Set(), given, 0.5f).SetRelative();
        t.SetEase(Ease::Linear);
        // Set after the tween is made but before its first frame, which is when the start value is
        // read.
        p.value = atStart;
        rig.Step(15);
        EXPECT_CLOSE(p.value, half[form]);
        rig.Step(15);
        EXPECT_EQ(p.value, end[form]);
    }
}

TEST_F(TweenTest, PropertyTweensInEveryFormOnEveryType) {
    {
        // From 2 with 6 given: To runs 2 to 6 and is at 4 halfway; From runs 6 back to 2, also
        // through 4; By and the relative To add 6, running 2 to 8 through 5.
        float half[] = {4, 4, 5, 5}, end[] = {6, 2, 8, 8};
        CheckForms<float>(rig, 2, 6, half, end);
    }
    {
        Vec2 half[] = {{3, 2}, {3, 2}, {4, 3}, {4, 3}}, end[] = {{4, 2}, {2, 2}, {6, 4}, {6, 4}};
        CheckForms<Vec2>(rig, {2, 2}, {4, 2}, half, end);
    }
    {
        Vec3 half[] = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {2, 2, 2}}, end[] = {{0, 0, 0}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}};
        CheckForms<Vec3>(rig, {2, 2, 2}, {0, 0, 0}, half, end);
    }
    {
        // An alpha fade and a tint, as the widget shortcuts will drive them.
        const Color white = Color::White();
        // By adds the red of 1 to white's 1 and ends at 2, passing 1.5, so a property tween does
        // not clamp a colour to 1.
        Color half[] = {{1, 0.5f, 0.5f, 0.5f}, {1, 0.5f, 0.5f, 0.5f}, {1.5f, 1, 1, 1}, {1.5f, 1, 1, 1}};
        Color end[] = {{1, 0, 0, 0}, white, {2, 1, 1, 1}, {2, 1, 1, 1}};
        CheckForms<Color>(rig, white, {1, 0, 0, 0}, half, end);
    }
}

// ---- Object tweens ----

TEST_F(TweenTest, MovesAndScalesDriveTheirOwnPartOfTheTransform) {
    // Both results are checked in every case, so a move that touched the scale, or a one-axis
    // tween that touched another axis, would fail.
    struct Case {
        const char* name;
        std::function<Tween(engine::GameObject*)> make;
        Vec3 local;  // the local position at the end
        Vec3 scale;
    };
    // The child sits at local (1, 1, 1) under a parent at (100, 0, 0) with scale 2.
    const Case cases[] = {
        {"Move", [](auto* o) { return Tween::Move(o, {10, 0, 0}, 0.5f); }, {-45, 0, 0}, {1, 1, 1}},
        {"LocalMove", [](auto* o) { return Tween::LocalMove(o, {10, 0, 0}, 0.5f); }, {10, 0, 0}, {1, 1, 1}},
        {"MoveX", [](auto* o) { return Tween::MoveX(o, 110, 0.5f); }, {5, 1, 1}, {1, 1, 1}},
        {"MoveY", [](auto* o) { return Tween::MoveY(o, 10, 0.5f); }, {1, 5, 1}, {1, 1, 1}},
        {"MoveZ", [](auto* o) { return Tween::MoveZ(o, 10, 0.5f); }, {1, 1, 5}, {1, 1, 1}},
        {"LocalMoveX", [](auto* o) { return Tween::LocalMoveX(o, 7, 0.5f); }, {7, 1, 1}, {1, 1, 1}},
        {"LocalMoveY", [](auto* o) { return Tween::LocalMoveY(o, 7, 0.5f); }, {1, 7, 1}, {1, 1, 1}},
        {"LocalMoveZ", [](auto* o) { return Tween::LocalMoveZ(o, 7, 0.5f); }, {1, 1, 7}, {1, 1, 1}},
        {"relative Move", [](auto* o) { return Tween::Move(o, {10, 0, 0}, 0.5f).SetRelative(); }, {6, 1, 1}, {1, 1, 1}},
        {"relative LocalMoveY", [](auto* o) { return Tween::LocalMoveY(o, 3, 0.5f).SetRelative(); }, {1, 4, 1}, {1, 1, 1}},
        {"Scale", [](auto* o) { return Tween::Scale(o, 3.0f, 0.5f); }, {1, 1, 1}, {3, 3, 3}},
        {"Scale per axis", [](auto* o) { return Tween::Scale(o, Vec3{2, 3, 4}, 0.5f); }, {1, 1, 1}, {2, 3, 4}},
        {"ScaleX", [](auto* o) { return Tween::ScaleX(o, 3, 0.5f); }, {1, 1, 1}, {3, 1, 1}},
        {"ScaleY", [](auto* o) { return Tween::ScaleY(o, 3, 0.5f); }, {1, 1, 1}, {1, 3, 1}},
        {"ScaleZ", [](auto* o) { return Tween::ScaleZ(o, 3, 0.5f); }, {1, 1, 1}, {1, 1, 3}},
    };
    // World position is 100 + 2 * local on x and 2 * local on y and z. Move to world x 10
    // therefore ends at local (10 - 100) / 2 = -45, and a relative world move of 10 adds 5 to
    // local 1, giving 6. The local forms write their numbers unchanged.
    engine::GameObject* parent = Make("parent", {100, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh child for each case, so no case starts from the result of another.
        engine::GameObject* child = Make("child", {1, 1, 1}, parent);
        // The returned handle is dropped; the tween runs on without it.
        c.make(child);
        rig.Step(30);
        EXPECT_EQ(child->LocalPosition(), c.local);
        EXPECT_EQ(child->LocalScale(), c.scale);
    }
}

// Halfway values tell which way the turn went, which the end angle alone would not show.
TEST_F(TweenTest, RotationModes) {
    struct Case {
        const char* name;
        float from, to;
        RotateMode mode;
        float half, end;
    };
    // Shortest turns 350 to 10 by +20, so it stands at 360 halfway, yet ends on the 10 asked for
    // and not on 370. From 0 to 270 it turns by -90, through -45. Beyond360 takes the plain
    // difference: 350 to 10 is -340, through 180. Relative adds 20 to 350 and keeps the sum of 370
    // unwrapped.
    const Case cases[] = {
        {"shortest across 0", 350, 10, RotateMode::Shortest, 360, 10},
        {"shortest backwards", 0, 270, RotateMode::Shortest, -45, 270},
        {"beyond a full turn", 350, 10, RotateMode::Beyond360, 180, 10},
        {"two full turns", 0, 720, RotateMode::Beyond360, 360, 720},
        {"relative", 350, 20, RotateMode::Relative, 360, 370},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* o = Make("o");
        o->SetLocalRotationZ(c.from);
        Tween::Rotate(o, c.to, 0.5f, c.mode).SetEase(Ease::Linear);
        rig.Step(15);
        EXPECT_NEAR(o->RotationZ(), c.half, 1e-3);
        rig.Step(15);
        EXPECT_EQ(o->RotationZ(), c.end);
    }
}

// Under a parent turned by 90, a world rotation of 180 is a local one of 90. LocalRotate ignores
// the parent and ends at 45.
TEST_F(TweenTest, WorldAndLocalRotationUnderATurnedParent) {
    engine::GameObject* parent = Make("parent");
    parent->SetLocalRotationZ(90);
    engine::GameObject* world = Make("world", {}, parent);
    engine::GameObject* local = Make("local", {}, parent);
    Tween::Rotate(world, 180, 0.5f);
    Tween::LocalRotate(local, 45, 0.5f);
    rig.Step(30);
    EXPECT_FLOAT_EQ(world->LocalRotationZ(), 90);
    EXPECT_FLOAT_EQ(local->LocalRotationZ(), 45);
}

// Each tween adds its own change, so overlapping ones do not overwrite each other. At frame 30 the
// first has given all of its 10, the second half of its 20, and the third, which began at frame
// 15, half of its -4.
TEST_F(TweenTest, BlendableMovesAddUp) {
    engine::GameObject* o = Make("o", {1, 1, 0});
    Tween::BlendableMoveBy(o, {10, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Tween::BlendableMoveBy(o, {0, 20, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::BlendableMoveBy(o, {-4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    rig.Step(30);
    EXPECT_NEAR(o->Position().x, 1 + 10 - 2, 1e-4);
    EXPECT_NEAR(o->Position().y, 1 + 10, 1e-4);
    rig.Step(30);
    EXPECT_NEAR(o->Position().x, 1 + 10 - 4, 1e-4);
    EXPECT_NEAR(o->Position().y, 1 + 20, 1e-4);
}

// The two moves sum to local (3, 4, 0). The parent's scale of 2 and offset of 50 turn that into
// world (56, 8, 0).
TEST_F(TweenTest, BlendableLocalMovesAddUpInTheParentsSpace) {
    engine::GameObject* parent = Make("parent", {50, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    engine::GameObject* o = Make("o", {}, parent);
    Tween::BlendableLocalMoveBy(o, {3, 0, 0}, 0.5f);
    Tween::BlendableLocalMoveBy(o, {0, 4, 0}, 0.5f);
    rig.Step(30);
    EXPECT_CLOSE(o->LocalPosition(), (Vec3{3, 4, 0}));
    EXPECT_CLOSE(o->Position(), (Vec3{56, 8, 0}));
}

// ---- Loops ----

TEST_F(TweenTest, RestartLoopsStartEveryPassFromTheFirstPassesStart) {
    engine::GameObject* o = Make("o");
    int steps = 0;
    // Three passes of 30 frames: step completions at 30, 60 and 90, and one completion of the
    // whole at 90.
    Tween::MoveX(o, 10, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete(Note("done"));
    rig.Step(30);
    EXPECT_EQ(o->Position().x, 10);  // every pass shows its end
    rig.Step(15);
    EXPECT_NEAR(o->Position().x, 5, 1e-3);
    rig.Step(45);
    EXPECT_EQ(o->Position().x, 10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"done@90"}));
}

// OutQuad is at 0.75 halfway, so both directions pass 7.5 at their middle. Easing the way back
// afresh would give 2.5 there instead.
TEST_F(TweenTest, YoyoPlaysEverySecondPassBackwardsWithTheEaseMirrored) {
    engine::GameObject* o = Make("o");
    Tween::MoveX(o, 10, 0.5f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo).OnComplete(Note("done"));
    rig.Step(15);
    EXPECT_NEAR(o->Position().x, 7.5f, 1e-3);
    rig.Step(15);
    EXPECT_EQ(o->Position().x, 10);
    rig.Step(15);
    EXPECT_NEAR(o->Position().x, 7.5f, 1e-3);  // the same curve, travelled back
    rig.Step(5);
    // At frame 50 ten frames remain, so the ball is where the forward pass was at frame 10:
    // OutQuad(1/3) is about 0.556, giving 5.56.
    EXPECT_NEAR(o->Position().x, 10 * engine::Evaluate(Ease::OutQuad, 10 / 30.0), 1e-3);
    rig.Step(10);
    EXPECT_EQ(o->Position().x, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"done@60"}));
}

// Each pass starts from the angle where the last one ended: -360 after one second, -540 after one
// and a half, -1080 after three. A restarting loop would fall back to 0.
TEST_F(TweenTest, IncrementalSpinKeepsTurning) {
    struct Case {
        const char* name;
        RotateMode mode;
        bool inSequence;
    };
    for (const Case c : {Case{"beyond 360", RotateMode::Beyond360, false}, Case{"relative", RotateMode::Relative, false},
                         Case{"inside a sequence", RotateMode::Relative, true}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* o = Make("spinner");
        Tween spin = Tween::Rotate(o, -360, 1, c.mode).SetEase(Ease::Linear);
        // Inside a sequence the loop is set on the sequence, and the pass-to-pass offset must
        // still reach the tween it holds.
        if (c.inSequence)
            engine::Sequence::Create().Append(spin).SetLoops(-1, LoopType::Incremental);
        else
            spin.SetLoops(-1, LoopType::Incremental);
        rig.Step(60);
        EXPECT_NEAR(o->RotationZ(), -360, 1e-3);
        rig.Step(30);
        EXPECT_NEAR(o->RotationZ(), -540, 1e-3);
        rig.Step(90);
        EXPECT_NEAR(o->RotationZ(), -1080, 1e-3);
    }
}

// The passes run 1 to 3, 3 to 5 and 5 to 7. Frame 45 is the middle of the second, so x is 4.
TEST_F(TweenTest, IncrementalPropertyGoesOnFromWhereThePassEnded) {
    Property<Vec2> p{{1, 1}};
    Tween::By<Vec2>(p.Get(), p.Set(), {2, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    rig.Step(45);
    EXPECT_NEAR(p.value.x, 1 + 3, 1e-3);
    rig.Step(45);
    EXPECT_EQ(p.value, (Vec2{7, 1}));
}

// ---- Callbacks and queries ----

TEST_F(TweenTest, CallbacksElapsedAndDuration) {
    engine::GameObject* o = Make("o");
    int updates = 0, steps = 0;
    Tween t = Tween::MoveX(o, 1, 0.5f).SetDelay(0.25f).SetLoops(2).OnUpdate([&] { ++updates; });
    t.OnStepComplete([&] { ++steps; }).OnComplete(Note("done"));
    // Duration is the length of one pass, without the delay and the loops.
    EXPECT_EQ(t.Duration(), 0.5f);
    rig.Step(10);
    EXPECT_EQ(t.Elapsed(), 0);  // still in the delay
    EXPECT_EQ(updates, 0);
    rig.Step(20);
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-4);
    // Frame 60 is 45 frames past the delay: one whole pass and 15 frames of the next. Elapsed
    // counts within the pass, so it reads 0.25 again.
    rig.Step(30);
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-4);  // in the second pass; the delay ran once
    EXPECT_EQ(steps, 1);
    rig.Step(15);
    EXPECT_EQ(steps, 2);
    // The delay ends in frame 15 and the tween in frame 75, and both frames count: 75 - 15 + 1 =
    // 61.
    EXPECT_EQ(updates, 61);  // from the frame its delay ends
    EXPECT_EQ(events, (std::vector<std::string>{"done@75"}));
}

TEST_F(TweenTest, OneLongFrameRunsEveryPassItCrosses) {
    engine::GameObject* o = Make("o");
    int steps = 0;
    Tween::MoveX(o, 10, 0.5f).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete(Note("done"));
    // 1.25 s crosses the pass ends at 0.5 and 1.0 and leaves 0.25 s, half of the third pass. No
    // ease is set here, so the expected value also pins the default to OutQuad.
    rig.World().Frame(1.25f);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(o->Position().x, 10 * engine::Evaluate(Ease::OutQuad, 0.5), 1e-3);
    // Far longer than what is left: one more step and one completion, and the surplus time starts
    // nothing.
    rig.World().Frame(5.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"done@2"}));
}

// a's tween is started first, so its callback throws before b's is due. b still completing in the
// same frame shows that the exception does not leave the tween phase.
TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    engine::GameObject* a = Make("a");
    engine::GameObject* b = Make("b");
    Tween::MoveX(a, 1, 0.5f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::MoveX(b, 1, 0.5f).OnComplete(Note("b"));
    rig.Step(30);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(events, (std::vector<std::string>{"b@30"}));
}

// An endless loop has no last pass, so Complete finishes the current one. At frame 40 that is the
// backward pass, whose end is the start value 0.
TEST_F(TweenTest, CompleteOnAnEndlessLoopEndsThePassAndStops) {
    engine::GameObject* o = Make("o");
    int steps = 0;
    Tween t = Tween::MoveX(o, 10, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    t.OnComplete(Note("done"));
    rig.Step(40);  // in the second, backward pass
    t.Complete();
    EXPECT_EQ(o->Position().x, 0);
    // One step from the first pass ending at frame 30, and one from Complete itself, which runs
    // the callbacks inside the call.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"done@40"}));
    rig.Step(30);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(o->Position().x, 0);
}

// Both stand at 5 when killed. A plain Kill leaves the object there without a completion callback;
// Kill(true) first jumps to the end and calls back at once, hence b@15.
TEST_F(TweenTest, KillStopsWhereItStandsUnlessAskedToComplete) {
    engine::GameObject* a = Make("a");
    engine::GameObject* b = Make("b");
    Tween ta = Tween::MoveX(a, 10, 0.5f).SetEase(Ease::Linear).OnComplete(Note("a"));
    Tween tb = Tween::MoveX(b, 10, 0.5f).SetEase(Ease::Linear).OnComplete(Note("b"));
    rig.Step(15);
    ta.Kill();
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_NEAR(a->Position().x, 5, 1e-3);
    EXPECT_EQ(b->Position().x, 10);
    rig.Step(30);
    EXPECT_NEAR(a->Position().x, 5, 1e-3);
    EXPECT_EQ(events, (std::vector<std::string>{"b@15"}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
    ta.Restart();  // a dead handle does nothing
    ta.SetEase(Ease::InQuad).OnComplete(Note("never"));
    EXPECT_FALSE(ta.IsPlaying());
}

TEST_F(TweenTest, ControlFromInsideItsOwnCallbackWaitsForTheUpdate) {
    engine::GameObject* o = Make("o");
    int completions = 0;
    Tween t;
    // t is declared first so that the callback can refer to it. Auto-kill is off because a tween
    // removed on completion could not be restarted.
    t = Tween::MoveX(o, 10, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
        if (++completions < 3) t.Restart();
    });
    rig.Step(31);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(o->Position().x, 10.0f / 30, 1e-3);  // restarted at frame 30, moved once since
    // The passes end at frames 30, 60 and 90. The third callback does not restart, so the tween
    // rests complete, and still alive, up to frame 131.
    rig.Step(100);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(t.IsComplete());
}

}  // namespace
