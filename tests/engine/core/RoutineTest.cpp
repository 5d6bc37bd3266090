// When routines run: the synchronous start, every wait's first frame and phase, nesting, time
// scale, and routines handed around before they start.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/core/RoutineFixture.h"

namespace routine_test {
namespace {

// Short aliases, so each expected mark in the table reads as {frame, phase, label}. Idle is what a
// mark carries when it is made between frames, as in {1, Idle, "begin"} after frame 1 has run.
constexpr auto Idle = FramePhase::Idle;
constexpr auto Upd = FramePhase::Update;
constexpr auto Rtn = FramePhase::Routines;
constexpr auto Late = FramePhase::LateUpdate;
constexpr auto Draw = FramePhase::Draw;
constexpr auto Eof = FramePhase::EndOfFrame;

// Where the routine is started: between frames 1 and 2, or in a phase of frame 2 (Routines and
// EndOfFrame from inside another routine resumed there).
enum class StartAt { BetweenFrames, Update, Routines, LateUpdate, Draw, EndOfFrame };

// One row of the timing table. `expected` must hold at least one mark, because the test reads its
// last label to decide whether the routine should still be running at the horizon.
struct TimingCase {
    const char* name;
    Body body;
    StartAt start;
    float timeScale;
    std::vector<Mark> expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name when a
// case fails, where it would otherwise dump the struct's bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

// Lies well past the latest mark in the table, frame 63, so a routine that resumes too late or
// once too often still shows up in the trace.
constexpr uint64_t kHorizon = 100;

// Carries the start into a phase that only a routine can reach: it waits once itself and then
// starts the body from wherever it was resumed. `body` is taken by value, so the coroutine frame
// keeps its own copy across that wait; `h` and `t` are bare pointers and must outlive it.
Routine Launch(Host* h, Body body, Trace* t, bool atEndOfFrame) {
    // The two waits resume in different frames when entered from Update: EndOfFrame in the same
    // frame, NextFrame in the following one. The callers allow for this by launching in frame 2
    // and frame 1, so both bodies start in frame 2.
    if (atEndOfFrame)
        co_await engine::EndOfFrame();
    else
        co_await engine::NextFrame();
    // Keeps the handle of the body, not of this launcher, since the test asks the host's handle
    // whether the body is still running.
    h->handle = h->StartRoutine(body(t));
}

// The frame numbers follow from 60 frames to a second of game time. Half a second is 30 frames, so
// a wait entered anywhere in frame 2 ends in 32, and one entered between frames 1 and 2 ends in
// 31. At time scale 0.5 each frame brings half as much game time, so the same wait takes 60 frames
// and ends in 62. At scale 0 game time stands still and the wait never ends, which leaves "begin"
// as the only mark.
const std::vector<TimingCase> kTimingCases = {
    // Seconds: the first frame whose game time since the wait reaches t; 0 means the next frame.
    {"SecondsZero", [](Trace* t) { return WaitSeconds(t, 0); }, StartAt::Update, 1,
     {{2, Upd, "begin"}, {3, Rtn, "end"}}},
    {"SecondsZeroBetweenFrames", [](Trace* t) { return WaitSeconds(t, 0); }, StartAt::BetweenFrames, 1,
     {{1, Idle, "begin"}, {2, Rtn, "end"}}},
    {"SecondsOneFrame", [](Trace* t) { return WaitSeconds(t, 1.0f / 60.0f); }, StartAt::Update, 1,
     {{2, Upd, "begin"}, {3, Rtn, "end"}}},
    {"SecondsHalf", [](Trace* t) { return WaitSeconds(t, 0.5f); }, StartAt::Update, 1,
     {{2, Upd, "begin"}, {32, Rtn, "end"}}},
    {"SecondsHalfBetweenFrames", [](Trace* t) { return WaitSeconds(t, 0.5f); }, StartAt::BetweenFrames, 1,
     {{1, Idle, "begin"}, {31, Rtn, "end"}}},
    {"SecondsHalfFromLateUpdate", [](Trace* t) { return WaitSeconds(t, 0.5f); }, StartAt::LateUpdate, 1,
     {{2, Late, "begin"}, {32, Rtn, "end"}}},
    {"SecondsHalfFromEndOfFrame", [](Trace* t) { return WaitSeconds(t, 0.5f); }, StartAt::EndOfFrame, 1,
     {{2, Eof, "begin"}, {32, Rtn, "end"}}},
    {"SecondsHalfAtTimeScaleZero", [](Trace* t) { return WaitSeconds(t, 0.5f); }, StartAt::Update, 0,
     {{2, Upd, "begin"}}},
    {"SecondsHalfAtTimeScaleHalf", [](Trace* t) { return WaitSeconds(t, 0.5f); }, StartAt::Update, 0.5f,
     {{2, Upd, "begin"}, {62, Rtn, "end"}}},

    // NextFrame: the routine phase of the next frame, wherever it was entered.
    {"NextFrame", &WaitNextFrame, StartAt::Update, 1, {{2, Upd, "begin"}, {3, Rtn, "end"}}},
    {"NextFrameBetweenFrames", &WaitNextFrame, StartAt::BetweenFrames, 1, {{1, Idle, "begin"}, {2, Rtn, "end"}}},
    {"NextFrameFromRoutines", &WaitNextFrame, StartAt::Routines, 1, {{2, Rtn, "begin"}, {3, Rtn, "end"}}},
    {"NextFrameFromEndOfFrame", &WaitNextFrame, StartAt::EndOfFrame, 1, {{2, Eof, "begin"}, {3, Rtn, "end"}}},

    // EndOfFrame: the end of the same frame; of the next one when entered there or between frames.
    {"EndOfFrameFromUpdate", &WaitEndOfFrame, StartAt::Update, 1, {{2, Upd, "begin"}, {2, Eof, "end"}}},
    {"EndOfFrameFromRoutines", &WaitEndOfFrame, StartAt::Routines, 1, {{2, Rtn, "begin"}, {2, Eof, "end"}}},
    {"EndOfFrameFromLateUpdate", &WaitEndOfFrame, StartAt::LateUpdate, 1, {{2, Late, "begin"}, {2, Eof, "end"}}},
    {"EndOfFrameFromDraw", &WaitEndOfFrame, StartAt::Draw, 1, {{2, Draw, "begin"}, {2, Eof, "end"}}},
    {"EndOfFrameBetweenFrames", &WaitEndOfFrame, StartAt::BetweenFrames, 1, {{1, Idle, "begin"}, {2, Eof, "end"}}},
    {"EndOfFrameFromEndOfFrame", &WaitEndOfFrame, StartAt::EndOfFrame, 1, {{2, Eof, "begin"}, {3, Eof, "end"}}},
    {"EndOfFrameAgainFromItsOwnResumption", &WaitEndOfFrameTwice, StartAt::Update, 1,
     {{2, Upd, "begin"}, {2, Eof, "again"}, {3, Eof, "end"}}},

    // Until: tested from the next frame on, in the routine phase.
    {"UntilAlreadyTrue", &WaitUntilTrue, StartAt::Update, 1, {{2, Upd, "begin"}, {3, Rtn, "end"}}},
    {"UntilAlreadyTrueBetweenFrames", &WaitUntilTrue, StartAt::BetweenFrames, 1,
     {{1, Idle, "begin"}, {2, Rtn, "end"}}},
    {"UntilFrameFive", [](Trace* t) { return WaitUntilFrame(t, 5); }, StartAt::Update, 1,
     {{2, Upd, "begin"}, {5, Rtn, "end"}}},
    {"UntilFrameFiveFromLateUpdate", [](Trace* t) { return WaitUntilFrame(t, 5); }, StartAt::LateUpdate, 1,
     {{2, Late, "begin"}, {5, Rtn, "end"}}},

    // Nested: the child starts at once; the parent resumes the moment it ends.
    {"NestedChildWaitsAFrame", [](Trace* t) { return ParentOf(t, &ChildNextFrame); }, StartAt::Update, 1,
     {{2, Upd, "begin"}, {2, Upd, "child begin"}, {3, Rtn, "child end"}, {3, Rtn, "end"}, {4, Rtn, "after"}}},
    {"NestedChildWaitsForTheEndOfFrame", [](Trace* t) { return ParentOf(t, &ChildEndOfFrame); }, StartAt::Update,
     1, {{2, Upd, "begin"}, {2, Upd, "child begin"}, {2, Eof, "child end"}, {2, Eof, "end"}, {3, Rtn, "after"}}},
    {"NestedChildNeverWaits", [](Trace* t) { return ParentOf(t, &ChildNoWait); }, StartAt::Update, 1,
     {{2, Upd, "begin"}, {2, Upd, "child"}, {2, Upd, "end"}, {3, Rtn, "after"}}},
    {"NestedChildNeverWaitsBetweenFrames", [](Trace* t) { return ParentOf(t, &ChildNoWait); },
     StartAt::BetweenFrames, 1, {{1, Idle, "begin"}, {1, Idle, "child"}, {1, Idle, "end"}, {2, Rtn, "after"}}},
    {"NestedTwoDeep", [](Trace* t) { return ParentOf(t, [](Trace* c) { return MiddleOf(c, &InnerHalfSecond); }); },
     StartAt::Update, 1,
     {{2, Upd, "begin"},
      {2, Upd, "middle begin"},
      {2, Upd, "inner begin"},
      {32, Rtn, "inner end"},
      {32, Rtn, "middle end"},
      {32, Rtn, "end"},
      {33, Rtn, "after"}}},
    {"NestedTwoDeepNeverWaiting",
     [](Trace* t) { return ParentOf(t, [](Trace* c) { return MiddleOf(c, &ChildNoWait); }); }, StartAt::Update, 1,
     {{2, Upd, "begin"}, {2, Upd, "middle begin"}, {2, Upd, "child"}, {2, Upd, "middle end"}, {2, Upd, "end"},
      {3, Rtn, "after"}}},
    {"NestedTwoDeepAtTimeScaleHalf",
     [](Trace* t) { return ParentOf(t, [](Trace* c) { return MiddleOf(c, &InnerHalfSecond); }); }, StartAt::Update,
     0.5f,
     {{2, Upd, "begin"},
      {2, Upd, "middle begin"},
      {2, Upd, "inner begin"},
      {62, Rtn, "inner end"},
      {62, Rtn, "middle end"},
      {62, Rtn, "end"},
      {63, Rtn, "after"}}},

    // A body without any wait ends inside the start.
    {"NoWait", &NoWait, StartAt::Update, 1, {{2, Upd, "begin"}, {2, Upd, "end"}}},
};

// Adds only the parameter interface, because RoutineFixture already supplies the test base;
// TestWithParam would bring in a second one.
class RoutineTiming : public RoutineFixture, public ::testing::WithParamInterface<TimingCase> {};

// Starts the row's body at the place the row asks for, runs on to the horizon and compares the
// whole trace, so a missing, extra or misplaced mark fails the case.
TEST_P(RoutineTiming, ResumesInTheTabledFrameAndPhase) {
    const TimingCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    const Body body = c.body;
    Trace* t = &trace;
    // Captures the body and the trace pointer by value, because in most cases the call happens
    // later, from a hook that runs while StepTo advances the frames.
    auto start = [body, t](Host* h) { h->handle = h->StartRoutine(body(t)); };
    switch (c.start) {
    case StartAt::BetweenFrames:
        // Frame 1 is complete when this returns, so the body starts outside any phase and its
        // first mark reads {1, Idle}.
        StepTo(1);
        start(host);
        break;
    case StartAt::Update: host->InUpdate(2, start); break;
    case StartAt::LateUpdate: host->InLateUpdate(2, start); break;
    case StartAt::Draw: {
        Host* h = host;
        // The phase hook is not tied to one frame as InUpdate and InLateUpdate are, so it checks
        // the frame count itself; without the check the body would start again in every drawn
        // frame.
        World().AddPhaseHook(FramePhase::Draw, [h, start] {
            if (engine::World::Current().FrameCount() == 2) start(h);
        });
        break;
    }
    case StartAt::Routines:
        // Launched one frame early: NextFrame takes the launcher from Update of frame 1 to the
        // routine phase of frame 2, where the body starts.
        host->InUpdate(1, [body, t](Host* h) { h->StartRoutine(Launch(h, body, t, false)); });
        break;
    case StartAt::EndOfFrame:
        // Launched in frame 2 itself, since EndOfFrame entered from Update resumes at the end of
        // that same frame.
        host->InUpdate(2, [body, t](Host* h) { h->StartRoutine(Launch(h, body, t, true)); });
        break;
    }
    StepTo(kHorizon);
    EXPECT_EQ(trace.Marks(), c.expected);
    // A last label of "begin" stands for a body that never got past its wait. That holds only for
    // the row at time scale 0; the others must have finished by now.
    EXPECT_EQ(host->handle.IsRunning(), c.expected.back().label == "begin");
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineTiming, ::testing::ValuesIn(kTimingCases), CaseName());

// ---------------------------------------------------------------------------------------------

using RoutineStart = RoutineFixture;

// Passes through both resumption points within one frame: started in Update of frame 2, it resumes
// in the routine phase of frame 3, and the second wait, entered there, ends at the close of frame
// 3.
Routine Phases(Trace* t) {
    co_await engine::NextFrame();
    t->Add("routine");
    co_await engine::EndOfFrame();
    t->Add("end of frame");
}

// Waits for seconds, a frame or a condition end after Update and the tweens, before LateUpdate;
// the end-of-frame ones after drawing.
TEST_F(RoutineStart, ResumesBetweenTheTweensAndLateUpdate) {
    Trace* t = &trace;
    // Both phase hooks note frame 3 only, the frame in which the routine makes its two marks, so
    // the label list describes the order inside that single frame.
    World().AddPhaseHook(FramePhase::Tweens, [t] {
        if (engine::World::Current().FrameCount() == 3) t->Add("tweens");
    });
    World().AddPhaseHook(FramePhase::Draw, [t] {
        if (engine::World::Current().FrameCount() == 3) t->Add("draw");
    });
    host->InUpdate(2, [t](Host* h) { h->StartRoutine(Phases(t)); });
    host->InUpdate(3, [t](Host*) { t->Add("update"); });
    host->InLateUpdate(3, [t](Host*) { t->Add("late"); });
    StepTo(4);
    EXPECT_EQ(trace.Labels(),
              (std::vector<std::string>{"update", "tweens", "routine", "late", "draw", "end of frame"}));
}

// The checks sit inside the Update callback, directly after each start, so they see what has run
// before any later phase could resume a routine.
TEST_F(RoutineStart, RunsTheBodyBeforeStartReturns) {
    host->InUpdate(2, [this](Host* h) {
        h->handle = h->StartRoutine(WaitNextFrame(&trace));
        EXPECT_EQ(trace.Labels(), std::vector<std::string>{"begin"});
        EXPECT_TRUE(h->handle.IsRunning());

        // This body has no wait, so it finishes inside StartRoutine and the handle that comes back
        // is already not running. The first "begin" in the list belongs to the routine started
        // above, which is still waiting.
        engine::RoutineHandle done = h->StartRoutine(NoWait(&trace));
        EXPECT_EQ(trace.Labels(), (std::vector<std::string>{"begin", "begin", "end"}));
        EXPECT_FALSE(done.IsRunning());
    });
    StepTo(3);
    EXPECT_FALSE(host->handle.IsRunning());
}

// Takes the child by value, so the unstarted routine lives in this coroutine's frame during the
// wait. It starts only at the second co_await, one frame after "begin".
Routine AwaitLater(Trace* t, Routine child) {
    t->Add("begin");
    co_await engine::NextFrame();
    co_await std::move(child);
    t->Add("end");
}

// A routine made in one frame and started in a later one runs nothing until it is started, and
// takes its timing from the start.
TEST_F(RoutineStart, ARoutineReturnedUnstartedRunsFromItsStart) {
    // Calling the function only makes the routine. The four frames that pass before the start do
    // not count towards the half second: it starts in frame 5 and ends in 5 + 30 = 35.
    Routine later = WaitSeconds(&trace, 0.5f);
    Routine dropped = WaitNextFrame(&trace);  // never started: its frame goes with it
    StepTo(4);
    EXPECT_TRUE(trace.Marks().empty());
    // Replaces the unstarted routine with an empty one while the test goes on; the final marks
    // show that nothing of it ever ran.
    dropped = Routine();

    // The hook gets a pointer and moves the routine out only when frame 5 runs it. Until then the
    // local must stay alive and untouched; afterwards it is no longer valid, as checked below.
    auto* pending = &later;
    host->InUpdate(5, [pending](Host* h) { h->handle = h->StartRoutine(std::move(*pending)); });
    StepTo(kHorizon);
    EXPECT_FALSE(later.IsValid());
    EXPECT_EQ(trace.Marks(), (std::vector<Mark>{{5, Upd, "begin"}, {35, Rtn, "end"}}));
}

// An unstarted routine handed to another one as a value starts when that one awaits it.
TEST_F(RoutineStart, AnUnstartedRoutinePassedOnStartsWhenAwaited) {
    Routine child = ChildNextFrame(&trace);
    StepTo(3);
    Trace* t = &trace;
    auto* pending = &child;
    // The child is moved twice, into the parameter here and into the co_await later. The parent
    // starts in 4 and awaits it in 5, the child's own wait ends in 6, and the parent finishes in
    // that same frame.
    host->InUpdate(4, [t, pending](Host* h) { h->handle = h->StartRoutine(AwaitLater(t, std::move(*pending))); });
    StepTo(kHorizon);
    EXPECT_EQ(trace.Marks(),
              (std::vector<Mark>{{4, Upd, "begin"}, {5, Rtn, "child begin"}, {6, Rtn, "child end"}, {6, Rtn, "end"}}));
}

}  // namespace
}  // namespace routine_test
