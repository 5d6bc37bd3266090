// What tweens do when their objects go, killing by target, and awaiting tweens in routines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Sequence;
using engine::Tween;
using engine::Vec3;
using tween_tests::TweenTest;
using tween_tests::UpdateHook;

struct Widget : engine::Component {
    float alpha = 1;
};

// The 30 frames after the request run past frame 30, where the tween would have completed, so the
// empty event list shows that dying is not reported as completing.
TEST_F(TweenTest, ALoneTweenWhoseObjectIsDestroyedDiesWithoutCallbacks) {
    engine::GameObject* o = Make("o");
    int updates = 0;
    Tween t = Tween::MoveX(o, 10, 0.5f).OnUpdate([&] { ++updates; }).OnComplete(Note("complete"));
    rig.Step(10);
    rig.World().Destroy(o);
    rig.Step(30);
    // Ten updates before the request and one in frame 11, during which the object still exists.
    EXPECT_EQ(updates, 11);  // it is gone at the end of the frame after the request
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// A fly-out outlives the popup it starts in and still reports.
TEST_F(TweenTest, ASequenceSkipsAMemberWhoseObjectDiedAndGoesOn) {
    // The dead icon keeps its half second on the timeline: the flyer still moves from 0.5 to 1 s
    // and the sequence reports at frame 60, not earlier. The icon's own OnComplete stays silent.
    engine::GameObject* icon = Make("popup icon");
    engine::GameObject* flyer = Make("flyer");
    Sequence::Create()
        .Append(Tween::Scale(icon, 2.0f, 0.5f).OnComplete(Note("icon")))
        .Append(Tween::MoveX(flyer, 10, 0.5f))
        .OnComplete(Note("reported"));
    rig.Step(10);
    rig.World().Destroy(icon);
    rig.Step(50);
    EXPECT_EQ(flyer->Position().x, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"reported@60"}));
}

// Covers three uses of a link: a tween made of bare lambdas, a whole sequence, and one member
// inside a sequence that is not linked itself. Destroying the popup ends the first two, while the
// third drops out and its sequence goes on.
TEST_F(TweenTest, AnythingLinkedDiesWithItsLinkWithoutCallbacks) {
    engine::GameObject* popup = Make("popup");
    auto* widget = popup->AddComponent<Widget>();
    engine::GameObject* other = Make("other");
    // The getter and setter use the widget directly: only the link keeps them from running late.
    Tween fade = Tween::To<float>([widget] { return widget->alpha; }, [widget](float a) { widget->alpha = a; }, 0, 1)
                     .SetLink(widget)
                     .OnComplete(Note("fade"));
    // Its callback is due at 1 s, frame 60; the test runs to frame 70, so a surviving sequence
    // would show up in the events.
    Sequence seq = Sequence::Create().AppendInterval(1).AppendCallback(Note("callback")).SetLink(popup);
    // The linked member moves another object, which lives on, so it is the link and not the target
    // that stops it. Position x stays short of 5, and the second member still runs from 0.5 to 1
    // s.
    Sequence carrier = Sequence::Create()
                           .Append(Tween::MoveX(other, 5, 0.5f).SetLink(popup).OnComplete(Note("linked member")))
                           .Append(Tween::MoveY(other, 5, 0.5f))
                           .OnComplete(Note("carrier"));
    rig.Step(10);
    rig.World().Destroy(popup);
    rig.Step(60);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_LT(other->Position().x, 5);
    EXPECT_EQ(other->Position().y, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"carrier@60"}));
}

TEST_F(TweenTest, KillTweensOfATarget) {
    // Both passes share one world whose frame count runs on: the first kills at frame 10, the
    // second at frame 50. Expected events are therefore built from the frame read just before the
    // kill.
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        events.clear();
        engine::GameObject* a = Make("a");
        engine::GameObject* b = Make("b");
        float value = 0;
        Tween::MoveX(a, 10, 0.5f).OnComplete(Note("a move"));
        Tween::ScaleX(a, 2, 0.5f).OnComplete(Note("a scale"));
        // A tween made from a getter and setter is found by target because SetTarget names one.
        // The lambdas refer to a local of this pass, and the kill below ends the tween before that
        // local goes.
        Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f).SetTarget(a);
        Tween::MoveX(b, 10, 0.5f).OnComplete(Note("b move"));
        rig.Step(10);
        const uint64_t at = rig.Frame();
        // With complete set, the tweens jump to their ends and run OnComplete inside this call, in
        // the order they were made. The move of b has used 10 of its 30 frames and ends 20 frames
        // later either way.
        EXPECT_EQ(Tween::KillTweensOf(a, complete), 3);
        rig.Step(30);
        if (complete) {
            EXPECT_EQ(a->Position().x, 10);
            EXPECT_EQ(value, 1);
            EXPECT_EQ(events, (std::vector<std::string>{At("a move", at), At("a scale", at), At("b move", at + 20)}));
        } else {
            EXPECT_LT(a->Position().x, 10);
            EXPECT_LT(value, 1);
            EXPECT_EQ(events, (std::vector<std::string>{At("b move", at + 20)}));
        }
        EXPECT_EQ(b->Position().x, 10);
    }
}

// ---- Awaiting ----

engine::Routine AwaitThen(Tween tween, std::function<void()> then) {
    // Both parameters are taken by value so that the coroutine frame holds its own copies. A
    // reference to a temporary callback would dangle once the routine suspends here.
    co_await tween;
    then();
}

// Exists to give the routines a component to run on.
struct Owner : engine::Component {};

// The order of the two events matters as well as the frame: the tween's own OnComplete runs before
// the routine that waits for it goes on.
TEST_F(TweenTest, AwaitingResumesInTheFrameTheTweenCompletes) {
    auto* owner = Make("owner")->AddComponent<Owner>();
    Tween t = Tween::MoveX(owner->GetGameObject(), 1, 0.5f).OnComplete(Note("tween"));
    owner->StartRoutine(AwaitThen(t, Note("resumed")));
    rig.Step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"tween@30", "resumed@30"}));
}

// Entered before the tween phase of the frame the tween ends in: it does not wait a frame more.
TEST_F(TweenTest, AwaitingFromUpdateInTheLastFrameResumesInThatFrame) {
    auto* owner = Make("owner")->AddComponent<Owner>();
    auto* hook = owner->GetGameObject()->AddComponent<UpdateHook>();
    Tween t = Tween::MoveX(owner->GetGameObject(), 1, 0.5f).OnComplete(Note("tween"));
    hook->hook = [&] {
        // The frame count already reads 30 while Update of that frame runs, so the routine begins
        // to wait just ahead of the tween phase that completes the tween.
        if (rig.Frame() == 30) owner->StartRoutine(AwaitThen(t, Note("resumed")));
    };
    rig.Step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"tween@30", "resumed@30"}));
}

// Three handles with nothing left to wait for: one complete but kept, one killed by its own
// completion, and one that never had a tween. No frame is stepped after the routines start, so
// they must run through inside StartRoutine.
TEST_F(TweenTest, AwaitingAFinishedOrDeadTweenResumesAtOnce) {
    auto* owner = Make("owner")->AddComponent<Owner>();
    Tween kept = Tween::MoveX(owner->GetGameObject(), 1, 0.25f).SetAutoKill(false);
    Tween gone = Tween::MoveY(owner->GetGameObject(), 1, 0.25f);
    Tween empty;
    rig.Step(20);
    ASSERT_TRUE(kept.IsComplete());
    ASSERT_FALSE(gone.IsActive());
    owner->StartRoutine(AwaitThen(kept, Note("kept")));
    owner->StartRoutine(AwaitThen(gone, Note("gone")));
    owner->StartRoutine(AwaitThen(empty, Note("empty")));
    EXPECT_EQ(events, (std::vector<std::string>{"kept@20", "gone@20", "empty@20"}));
}

TEST_F(TweenTest, AwaitingResumesInTheFrameTheTweenIsKilledIn) {
    struct Case {
        const char* how;
        // Counted from the frame in which the pass starts: 12 means frame 12 in the first pass and
        // frame 32 in the second.
        int killedIn;
    };
    for (const Case c : {Case{"killed from Update", 12}, Case{"its object destroyed", 12}}) {
        SCOPED_TRACE(c.how);
        events.clear();
        auto* owner = Make("owner")->AddComponent<Owner>();
        engine::GameObject* target = Make("target");
        Tween t = Tween::MoveX(target, 1, 1).OnComplete(Note("never"));
        owner->StartRoutine(AwaitThen(t, Note("resumed")));
        const uint64_t start = rig.Frame();
        auto* hook = owner->GetGameObject()->AddComponent<UpdateHook>();
        hook->hook = [&, start] {
            if (rig.Frame() == start + 12 && std::string(c.how) == "killed from Update") t.Kill();
            // Freed at the end of frame 11; the tween phase of frame 12 finds it gone.
            if (rig.Frame() == start + 11 && std::string(c.how) != "killed from Update") rig.World().Destroy(target);
        };
        rig.Step(20);
        // The component stays in the world after this pass, and its lambda refers to locals of the
        // pass, so it is emptied before they go out of scope.
        hook->hook = nullptr;
        EXPECT_EQ(events, (std::vector<std::string>{At("resumed", start + c.killedIn)}));
    }
}

}  // namespace
