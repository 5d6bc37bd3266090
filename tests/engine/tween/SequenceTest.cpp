// Sequences: placement, order, loops and control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Vec3;
using tween_tests::TweenTest;

// The members lie at 0 to 0.5 s, 0.5 to 1 s and, joined to the second, 0.5 to 0.75 s. A single
// frame of 0.75 s must therefore finish the first move, run the callback, finish the scale and
// leave the second move halfway.
TEST_F(TweenTest, OneLongFrameRunsEveryMemberItPassesInTimelineOrder) {
    engine::GameObject* o = Make("o");
    Sequence::Create()
        .Append(Tween::MoveX(o, 10, 0.5f).OnComplete(Note("first")))
        .AppendCallback([&] { events.push_back("callback sees x=" + std::to_string(int(o->Position().x))); })
        .Append(Tween::MoveX(o, 20, 0.5f).OnComplete(Note("second")))
        .Join(Tween::ScaleX(o, 2, 0.25f).OnComplete(Note("joined")))
        .OnComplete(Note("sequence"));
    rig.World().Frame(0.75f);
    // The second move took its start where the first one ended, when the head reached it.
    EXPECT_NEAR(o->Position().x, 10 + 10 * engine::Evaluate(Ease::OutQuad, 0.5), 1e-3);
    EXPECT_EQ(events, (std::vector<std::string>{"first@1", "callback sees x=10", "joined@1"}));
    // Two and three quarter seconds too long: the surplus is dropped and the move rests exactly on
    // its end.
    rig.World().Frame(3.0f);
    EXPECT_EQ(o->Position().x, 20);
    EXPECT_EQ(events,
              (std::vector<std::string>{"first@1", "callback sees x=10", "joined@1", "second@2", "sequence@2"}));
}

TEST_F(TweenTest, JoinInsertPrependAndNestingPlaceMembersOnTheTimeline) {
    engine::GameObject* o = Make("o");
    std::vector<std::string> firstUpdates;
    // Makes an update callback that records its name once. The flag lives inside each returned
    // lambda, hence mutable, so the members do not share it.
    auto first = [&](const char* name) {
        return [&firstUpdates, name, seen = false]() mutable {
            if (!seen) firstUpdates.push_back(name);
            seen = true;
        };
    };
    // The nested callback falls 0.125 s into this sequence, which is placed at 1 s. At 1.125 s, or
    // 67.5 frames, it runs in frame 68.
    Sequence nested = Sequence::Create()
                          .AppendInterval(0.125f)
                          .AppendCallback(Note("nested callback"))
                          .Append(Tween::ScaleY(o, 2, 0.125f).OnComplete(Note("N")));
    Sequence seq = Sequence::Create();
    seq.Append(Tween::MoveX(o, 1, 0.5f).OnComplete(Note("A")).OnUpdate(first("A")))  // [0, 0.5]
        .Join(Tween::MoveY(o, 1, 0.25f).OnComplete(Note("B")).OnUpdate(first("B")))  // [0, 0.25]
        .AppendCallback(Note("c1"))                                                  // 0.5
        .Insert(0.1f, Tween::MoveZ(o, 1, 0.1f).OnComplete(Note("C")))                // [0.1, 0.2]
        // Everything above moves 0.25 later.
        .Prepend(Tween::ScaleX(o, 2, 0.25f).SetEase(Ease::Linear).OnComplete(Note("P")))
        // At 0 too, and before P: P starts from what it sets.
        .PrependCallback([&] { o->SetLocalScale({4, 1, 1}); })
        .AppendInterval(0.25f)
        .Append(nested)  // [1.0, 1.25]
        .OnComplete(Note("sequence"));
    // A quarter second for the prepended scale, half for A, a quarter of interval and a quarter
    // for the nested sequence.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);

    rig.Step(8);
    // Shows that the callback ran before P read its start: eight of fifteen frames from 4 towards
    // 2 give 2.93. Had P started from the original scale of 1, the value would be rising.
    EXPECT_NEAR(o->LocalScale().x, 4 - 2 * (8 / 15.0f), 1e-3);
    rig.Step(72);
    // The prepended quarter second puts C at 0.35 to 0.45 s, ending in frame 27, and B at 0.25 to
    // 0.5 s, ending in frame 30. A and c1 share 0.75 s and run in the order they were added.
    EXPECT_EQ(events, (std::vector<std::string>{"P@15", "C@27", "B@30", "A@45", "c1@45", "nested callback@68", "N@75",
                                                "sequence@75"}));
    EXPECT_EQ(firstUpdates, (std::vector<std::string>{"A", "B"}));  // joined at one time: in the order added
    EXPECT_EQ(o->LocalScale(), (Vec3{2, 2, 1}));
}

// A tutorial hint: a hand placed by a callback, moving after a delay, a zero-length pop, a fade
// whose start a callback sets, and a second move of the same value, looping.
TEST_F(TweenTest, RestartLoopRewindsEveryMemberToItsFirstStartInReverseOrder) {
    engine::GameObject* hand = Make("hand", {-30, 0, 0});
    float alpha = 1;
    std::vector<float> placedAt;
    int passes = 0;
    // One pass lasts 1.25 s, or 75 frames, so three passes end at frame 225. Starts are read when
    // a member really begins: the first move reads x = 10 after its delay, not the -30 it was
    // created at.
    Sequence::Create()
        .Append(Tween::MoveX(hand, 100, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear))   // [0, 0.75]
        .InsertCallback(0.1f, [&] { hand->SetPosition({10, hand->Position().y, 0}); })  // inside its delay
        .Append(Tween::Scale(hand, 2.0f, 0))                                             // 0.75, zero length
        .AppendCallback([&] { alpha = 0.5f; })                                           // 0.75
        .Append(Tween::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::MoveX(hand, 200, 0.25f).SetEase(Ease::Linear))  // [1.0, 1.25], x again
        .PrependCallback([&] {
            // Records what a pass finds at its start: -30 the first time, then 10, because the
            // rewind goes back to the start the first move had read and not to where the hand was
            // before the sequence.
            placedAt.push_back(hand->Position().x);
            hand->SetPosition({hand->Position().x, 7, 0});  // nothing drives y: it stays
        })
        .SetLoops(3)
        .OnStepComplete([&] { ++passes; })
        .OnComplete(Note("done"));

    rig.Step(75);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(hand->Position(), (Vec3{200, 7, 0}));
    EXPECT_EQ(hand->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(alpha, 0);

    rig.Step(1);  // the second pass begins
    // Both moves drive x, with starts of 10 and 100. Rewinding the later one first and the earlier
    // one last leaves 10; the other order would leave 100. The callback that places the hand is
    // not due until 0.1 s into the pass, so this value comes from the rewind.
    EXPECT_EQ(hand->Position(), (Vec3{10, 7, 0}));  // the first move's start wins over the second's
    EXPECT_EQ(hand->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(alpha, 0.5f);  // the fade's own start, which the callback had set
    EXPECT_EQ(placedAt, (std::vector<float>{-30, 10}));

    // Frame 89 is the 14th frame of the second pass, and the delay takes 15.
    rig.Step(13);  // still in the move's delay
    EXPECT_EQ(hand->Position().x, 10);
    // Frame 30 of the pass is 0.5 s, halfway between the move's 0.25 and 0.75 s, so x is halfway
    // from 10 to 100.
    rig.Step(16);  // half the move
    EXPECT_NEAR(hand->Position().x, 55, 1e-3);

    rig.Step(120);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"done@225"}));
    EXPECT_EQ(hand->Position(), (Vec3{200, 7, 0}));
    EXPECT_EQ(placedAt, (std::vector<float>{-30, 10, 10}));
}

// The outer pass lasts 1 s, with the nested sequence in its first half. At frame 61 the nested
// interval is running and the y move has not begun, so the exact zeros can only come from the
// rewind reaching inside the nested sequence.
TEST_F(TweenTest, RestartLoopRewindsNestedMembersToo) {
    engine::GameObject* o = Make("o");
    Sequence inner = Sequence::Create().AppendInterval(0.25f).Append(Tween::MoveX(o, 10, 0.25f));
    Sequence::Create().Append(inner).Append(Tween::MoveY(o, 5, 0.5f)).SetLoops(2);
    rig.Step(60);
    EXPECT_EQ(o->Position(), (Vec3{10, 5, 0}));
    rig.Step(1);
    EXPECT_EQ(o->Position(), (Vec3{0, 0, 0}));
}

// Two tweens add to the same x. A rewind that restored a stored position would also throw away
// what the long one had added.
TEST_F(TweenTest, BlendableMemberTakesBackOnlyWhatItAdded) {
    engine::GameObject* o = Make("o");
    Tween::BlendableMoveBy(o, {100, 0, 0}, 2).SetEase(Ease::Linear);
    Sequence::Create().Append(Tween::BlendableMoveBy(o, {10, 0, 0}, 0.5f).SetEase(Ease::Linear)).SetLoops(2);
    rig.Step(30);
    // A quarter of the long move gives 25, and the first pass of the short one has added its full
    // 10.
    EXPECT_NEAR(o->Position().x, 25 + 10, 1e-3);
    rig.Step(1);
    // The finished 10 is taken back and the second pass has added a thirtieth of it, while the
    // long move carries on: 25.83 + 0.33 = 26.17.
    EXPECT_NEAR(o->Position().x, 100 * 31 / 120.0f + 10 / 30.0f, 1e-3);
    // At frame 120 the long move has added 100, and the last pass of the short one keeps its 10.
    rig.Step(89);
    EXPECT_NEAR(o->Position().x, 110, 1e-3);
}

// The passes take 60 frames each: forwards to frame 60, back to 120 and forwards again to 180. The
// callback sits in the middle of each, at 0.5 s.
TEST_F(TweenTest, YoyoSequenceRunsCallbacksOnlyGoingForwards) {
    engine::GameObject* o = Make("o");
    int calls = 0;
    Sequence::Create()
        .Append(Tween::MoveX(o, 10, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(Tween::MoveX(o, 20, 0.5f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete(Note("done"));
    rig.Step(60);
    EXPECT_EQ(o->Position().x, 20);
    EXPECT_EQ(calls, 1);
    // Frame 90 is the middle of the way back, where the head reaches the callback's time; the
    // count read at frame 120 is still 1.
    rig.Step(30);
    EXPECT_NEAR(o->Position().x, 10, 1e-3);
    rig.Step(15);
    EXPECT_NEAR(o->Position().x, 5, 1e-3);
    rig.Step(15);
    EXPECT_EQ(o->Position().x, 0);
    EXPECT_EQ(calls, 1);
    // Frame 150 reaches the callback going forwards again, so it runs a second time.
    rig.Step(30);
    EXPECT_EQ(calls, 2);
    rig.Step(30);
    EXPECT_EQ(o->Position().x, 20);
    EXPECT_EQ(events, (std::vector<std::string>{"done@180"}));
}

// SetAutoKill(false) is what keeps the handle usable after completion. The test then follows one
// object through pause, replay, restart, rewind and early completion, and the frames in the final
// event list record where each run ended.
TEST_F(TweenTest, AKeptSequenceCanBeControlledAndReused) {
    engine::GameObject* o = Make("o");
    int calls = 0;
    Sequence seq = Sequence::Create()
                       .Append(Tween::MoveX(o, 10, 0.5f).SetEase(Ease::Linear))
                       .AppendCallback([&] { ++calls; })
                       .SetAutoKill(false)
                       .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    rig.Step(15);
    EXPECT_NEAR(seq.Elapsed(), 0.25f, 1e-4);

    seq.Pause();
    rig.Step(10);
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_NEAR(o->Position().x, 5, 1e-3);
    // The ten paused frames do not count: 15 frames were played before them and 15 after, so the
    // run ends at frame 40.
    seq.Play();
    rig.Step(15);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(o->Position().x, 10);

    rig.Step(10);
    seq.Play();  // a finished sequence stays finished until restarted
    rig.Step(1);
    EXPECT_TRUE(seq.IsComplete());

    // Restart takes effect at once, as x is 0 before another frame runs, and it goes on playing.
    // Thirty frames after frame 51 it ends, at 81.
    seq.Restart();
    EXPECT_EQ(o->Position().x, 0);
    EXPECT_FALSE(seq.IsComplete());
    EXPECT_TRUE(seq.IsPlaying());
    rig.Step(30);
    EXPECT_EQ(o->Position().x, 10);

    // Rewind also puts x back at once but leaves the sequence stopped, so ten frames pass without
    // movement until Play.
    seq.Rewind();
    EXPECT_EQ(o->Position().x, 0);
    EXPECT_FALSE(seq.IsPlaying());
    rig.Step(10);
    EXPECT_EQ(o->Position().x, 0);
    seq.Play();
    rig.Step(15);
    EXPECT_NEAR(o->Position().x, 5, 1e-3);

    // Called halfway through, at frame 106. The callback at the end of the timeline has not been
    // reached in this run, and Complete still runs it, which makes the third call.
    seq.Complete();
    EXPECT_EQ(o->Position().x, 10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"done@40", "done@81", "done@106"}));

    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
    // A killed handle ignores Restart: x stays at 10 instead of going back to 0.
    seq.Restart();
    rig.Step(5);
    EXPECT_EQ(o->Position().x, 10);
}

TEST_F(TweenTest, CompleteRunsEveryMembersCallbacksInOrder) {
    engine::GameObject* o = Make("o");
    Sequence seq = Sequence::Create()
                       .AppendCallback(Note("a"))
                       .Append(Tween::MoveX(o, 10, 0.5f).OnComplete(Note("move")))
                       .AppendCallback(Note("b"))
                       .OnComplete(Note("sequence"));
    // No frame has run, so the members have not even read their starts. Complete still takes them
    // in timeline order and reports at frame 0, and without SetAutoKill(false) the sequence is
    // gone afterwards.
    seq.Complete();  // before it ever moved
    EXPECT_EQ(o->Position().x, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"a@0", "move@0", "b@0", "sequence@0"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, RefusedAdditionsWarnAndLeaveTheSequenceAsItWas) {
    engine::GameObject* o = Make("o");
    Sequence moved = Sequence::Create().Append(Tween::MoveX(o, 1, 0.5f));
    Sequence inner = Sequence::Create().Append(Tween::MoveY(o, 1, 0.5f));
    Sequence outer = Sequence::Create().Append(inner);
    Tween alreadyMoving = Tween::ScaleX(o, 2, 0.5f);
    // This frame starts moved, outer with inner inside it, and alreadyMoving. The two made after
    // it, fresh and endless, have not started, so they can test the other grounds for refusal.
    rig.Step(1);
    Sequence fresh = Sequence::Create();
    Tween endless = Tween::MoveZ(o, 1, 0.5f).SetLoops(-1);

    moved.Append(Tween::ScaleY(o, 2, 0.5f)).AppendInterval(1).AppendCallback([] {});
    inner.AppendInterval(1);
    fresh.Append(endless).Append(alreadyMoving).Append(fresh).Append(inner);
    // Three refusals come from moved, which has started, and one from inner, which runs inside
    // outer. Four come from fresh: an endless tween, one already moving, the sequence itself, and
    // a member of another sequence.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "refused"), 8);
    EXPECT_FLOAT_EQ(moved.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(inner.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(fresh.Duration(), 0);
    rig.Step(60);
    EXPECT_TRUE(endless.IsPlaying());  // refused, it plays on by itself
    // Its half second is long over after 60 more frames, so the refused calls on its member did
    // not disturb it.
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, MembersAreControlledThroughTheirSequence) {
    engine::GameObject* o = Make("o");
    Tween x = Tween::MoveX(o, 10, 0.5f);
    Tween y = Tween::MoveY(o, 10, 0.5f);
    Sequence::Create().Append(x).Join(y).OnComplete(Note("sequence"));
    // Pause and Complete on a member each log a warning and change nothing: x still reaches 10 at
    // frame 30, together with the sequence.
    x.Pause();
    x.Complete();
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "inside a sequence"), 2);
    // Kill does work on a member. It comes before the first frame, so y never leaves 0, and the
    // sequence keeps its length.
    y.Kill();  // skipped from now on
    rig.Step(30);
    EXPECT_EQ(o->Position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"sequence@30"}));
}

}  // namespace
