/*
 * Runs routines in a real engine world and records what they do, so that a test can compare the
 * record with an expected one. A test queues actions on a Host, which runs those due for the
 * current frame when the world updates it. Such an action can start one of the coroutine bodies,
 * which adds labels to a Trace around its waits. Trace stamps each label from World::Current(), so
 * a world must be current whenever one is added, also from a destructor during teardown.
 */
#include "tests/engine/core/RoutineFixture.h"

namespace routine_test {

using engine::World;

const char* PhaseName(FramePhase p) {
    switch (p) {
    case FramePhase::Idle: return "Idle";
    case FramePhase::Jobs: return "Jobs";
    case FramePhase::Input: return "Input";
    case FramePhase::Start: return "Start";
    case FramePhase::Update: return "Update";
    case FramePhase::Tweens: return "Tweens";
    case FramePhase::Routines: return "Routines";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::Draw: return "Draw";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::Destroy: return "Destroy";
    case FramePhase::SceneLoad: return "SceneLoad";
    }
    return "?";
}

void PrintTo(const Mark& m, std::ostream* os) { *os << m.label << "@" << m.frame << "/" << PhaseName(m.phase); }

void Trace::Add(std::string label) {
    const World& w = World::Current();
    marks_.push_back(Mark{w.FrameCount(), w.Phase(), std::move(label)});
}

std::vector<std::string> Trace::Labels() const {
    std::vector<std::string> out;
    for (const Mark& m : marks_) out.push_back(m.label);
    return out;
}

// Entries match by equal frame and stay in the list, so one whose frame passes while the component
// isn't updated never runs. One that a running action adds to this same list for the current frame
// is also too late, since the due ones are already picked.
void Host::Run(std::vector<std::pair<uint64_t, Action>>& list) {
    const uint64_t now = World::Current().FrameCount();
    // Copied: an action may schedule more or destroy this component's object.
    std::vector<Action> due;
    for (const auto& [frame, action] : list)
        if (frame == now) due.push_back(action);
    for (const Action& a : due) a(this);
}

RoutineFixture::RoutineFixture() { host = Spawn("Host"); }

Host* RoutineFixture::Spawn(const std::string& name) { return World().CreateObject(name)->AddComponent<Host>(); }

// The frame is absolute: from frame 2, StepTo(5) steps three times and StepTo(2) does nothing. The
// check also keeps the unsigned subtraction from wrapping.
void RoutineFixture::StepTo(uint64_t frame) {
    if (frame > rig.Frame()) rig.Step(static_cast<int>(frame - rig.Frame()));
}

// ---------------------------------------------------------------------------------------------
// Bodies

Routine WaitSeconds(Trace* t, float seconds) {
    t->Add("begin");
    co_await engine::Seconds(seconds);
    t->Add("end");
}

Routine WaitNextFrame(Trace* t) {
    t->Add("begin");
    co_await engine::NextFrame();
    t->Add("end");
}

Routine WaitEndOfFrame(Trace* t) {
    t->Add("begin");
    co_await engine::EndOfFrame();
    t->Add("end");
}

Routine WaitEndOfFrameTwice(Trace* t) {
    t->Add("begin");
    co_await engine::EndOfFrame();
    t->Add("again");
    co_await engine::EndOfFrame();
    t->Add("end");
}

Routine WaitUntilFrame(Trace* t, uint64_t frame) {
    t->Add("begin");
    co_await engine::Until([frame] { return World::Current().FrameCount() >= frame; });
    t->Add("end");
}

Routine WaitUntilTrue(Trace* t) {
    t->Add("begin");
    co_await engine::Until([] { return true; });
    t->Add("end");
}

Routine NoWait(Trace* t) {
    t->Add("begin");
    t->Add("end");
    // Makes this a coroutine, since the body has no co_await.
    co_return;
}

Routine ParentOf(Trace* t, Body child) {
    t->Add("begin");
    co_await child(t);
    t->Add("end");
    // Shows that the parent can still wait by itself after its child has ended.
    co_await engine::NextFrame();
    t->Add("after");
}

Routine ChildNextFrame(Trace* t) {
    t->Add("child begin");
    co_await engine::NextFrame();
    t->Add("child end");
}

Routine ChildEndOfFrame(Trace* t) {
    t->Add("child begin");
    co_await engine::EndOfFrame();
    t->Add("child end");
}

Routine ChildNoWait(Trace* t) {
    t->Add("child");
    co_return;
}

Routine MiddleOf(Trace* t, Body inner) {
    t->Add("middle begin");
    co_await inner(t);
    t->Add("middle end");
}

Routine InnerHalfSecond(Trace* t) {
    t->Add("inner begin");
    co_await engine::Seconds(0.5f);
    t->Add("inner end");
}

Routine TickForever(Trace* t) {
    // The loop has no exit, so this label shows up when the suspended frame is destroyed.
    Sentinel guard(t, "freed");
    t->Add("begin");
    for (;;) {
        co_await engine::NextFrame();
        t->Add("tick");
    }
}

namespace {
Routine ChildTicker(Trace* t) {
    Sentinel guard(t, "child freed");
    t->Add("child begin");
    for (;;) {
        co_await engine::NextFrame();
        t->Add("child tick");
    }
}
}  // namespace

Routine ParentOfTicker(Trace* t) {
    Sentinel guard(t, "parent freed");
    t->Add("begin");
    co_await ChildTicker(t);
    t->Add("never");
}

}  // namespace routine_test
