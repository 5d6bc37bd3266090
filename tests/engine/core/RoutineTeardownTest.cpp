// How routines end: stopped from outside, stopping themselves, refused on inactive owners, and
// exceptions. The "freed" marks come from locals of the routine frames, so they show when each
// frame went; the address sanitizer build checks that none went while still in use.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/core/RoutineFixture.h"

namespace routine_test {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;

// The expected marks rest on the order of these phases in a frame: what a driver does in Update
// comes before routines resume in that frame, and a queued destroy takes effect after they have
// resumed.
constexpr auto Upd = FramePhase::Update;
constexpr auto Rtn = FramePhase::Routines;
constexpr auto Dst = FramePhase::Destroy;

// ---------------------------------------------------------------------------------------------
// Stopped from outside: in frame 4 a driver (updating after the host) acts on the host, whose
// routine started in frame 2 and ticks every frame. Host sits under a root object.

struct StopCase {
    const char* name;
    void (*act)(Host* target, GameObject* root);  // Update of frame 4
    bool reactivate;                               // driver sets both objects active in frame 5
    // 3 for the acts that stop at once, because Update of frame 4 comes before that frame's
    // Routines phase. 4 for the destroy cases, because the routine still resumes once before the
    // Destroy phase takes its owner.
    uint64_t lastTick;                             // last frame the routine resumed in
    // False means the routine is still running at the end; freedAt is then ignored.
    bool freed;
    Mark freedAt;  // frame and phase only
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Last frame the test steps to. The case that never stops uses it as its lastTick, so its ticks
// are expected right up to the end of the run.
constexpr uint64_t kStopHorizon = 10;

const StopCase kStopCases[] = {
    {"StopByHandle", [](Host* h, GameObject*) { h->handle.Stop(); }, false, 3, true, {4, Upd, ""}},
    {"StopAllRoutines", [](Host* h, GameObject*) { h->StopAllRoutines(); }, false, 3, true, {4, Upd, ""}},
    {"OwnerDeactivated", [](Host* h, GameObject*) { h->GetGameObject()->SetActive(false); }, false, 3, true,
     {4, Upd, ""}},
    {"OwnerDeactivatedThenReactivated", [](Host* h, GameObject*) { h->GetGameObject()->SetActive(false); }, true, 3,
     true, {4, Upd, ""}},
    {"ParentDeactivatedThenReactivated", [](Host*, GameObject* root) { root->SetActive(false); }, true, 3, true,
     {4, Upd, ""}},
    {"OwnerObjectDestroyed", [](Host* h, GameObject*) { engine::World::Current().Destroy(h->GetGameObject()); }, false,
     4, true, {4, Dst, ""}},
    {"OwnerComponentDestroyed", [](Host* h, GameObject*) { engine::World::Current().Destroy(h); }, false, 4, true,
     {4, Dst, ""}},
    {"ParentDestroyed", [](Host*, GameObject* root) { engine::World::Current().Destroy(root); }, false, 4, true,
     {4, Dst, ""}},
    {"ComponentDisabledOnly", [](Host* h, GameObject*) { h->SetEnabled(false); }, false, kStopHorizon, false, {}},
};

class RoutineStop : public RoutineFixture, public ::testing::WithParamInterface<std::tuple<StopCase, bool>> {};

// Builds the expected marks from the row and compares the whole trace, so an extra tick after the
// stop fails as surely as a missing one. StopByHandle nested gives "begin" and "child begin" in
// frame 2, "child tick" in frame 3, then "child freed" and "parent freed" in Update of frame 4.
TEST_P(RoutineStop, StopsAtOnceAndNeverResumes) {
    const auto& [c, nested] = GetParam();
    GameObject* root = World().CreateObject("Root");
    // Replaces the fixture's own host, which stays in the world with nothing queued and so adds
    // nothing to the routine count.
    host = World().CreateObject("Nested", root)->AddComponent<Host>();
    // Not under root, so it goes on updating after root is deactivated or destroyed and can still
    // reactivate both in frame 5.
    Host* driver = Spawn("Driver");
    Trace* t = &trace;
    const bool inner = nested;
    host->InUpdate(2, [t, inner](Host* h) { h->handle = h->StartRoutine(inner ? ParentOfTicker(t) : TickForever(t)); });
    Host* target = host;
    const auto act = c.act;
    driver->InUpdate(4, [target, root, act](Host*) { act(target, root); });
    // Used in frame 5 without a null check: the rows that set reactivate only deactivate, so both
    // objects still exist then.
    const Ref<GameObject> rootRef(root);
    const Ref<GameObject> ownRef(host->GetGameObject());
    if (c.reactivate)
        driver->InUpdate(5, [rootRef, ownRef](Host*) {
            rootRef->SetActive(true);
            ownRef->SetActive(true);
        });
    // Some rows destroy the host, after which the raw pointer must not be used. The ref tells
    // whether it is still there.
    const Ref<Host> hostRef(host);
    StepTo(kStopHorizon);

    std::vector<Mark> expected = {{2, Upd, "begin"}};
    if (nested) expected.push_back({2, Upd, "child begin"});
    // The routine begins in Update of frame 2 and its first NextFrame resumes in the Routines
    // phase of frame 3. With lastTick 4 this adds ticks for frames 3 and 4.
    for (uint64_t f = 3; f <= c.lastTick; ++f) expected.push_back({f, Rtn, nested ? "child tick" : "tick"});
    if (c.freed) {
        // Child first.
        for (const char* label : nested ? std::vector<const char*>{"child freed", "parent freed"}
                                        : std::vector<const char*>{"freed"})
            expected.push_back({c.freedAt.frame, c.freedAt.phase, label});
    }
    EXPECT_EQ(trace.Marks(), expected);
    if (Host* h = hostRef.Get()) {
        EXPECT_EQ(h->handle.IsRunning(), !c.freed);
    }
    // A parent waiting on its child counts as well as the child, hence 2 for a nested routine that
    // still runs.
    EXPECT_EQ(World().RunningRoutineCount(), c.freed ? 0u : (nested ? 2u : 1u));
}

// Pairs each of the nine rows with false and true, giving 18 tests. The parameter is a tuple
// without a name field, so CaseName doesn't fit and the name is put together here, as in
// "StopByHandle_Nested".
INSTANTIATE_TEST_SUITE_P(Table, RoutineStop, ::testing::Combine(::testing::ValuesIn(kStopCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<StopCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Nested" : "");
                         });

// ---------------------------------------------------------------------------------------------
// Stopping itself: the routine (or one it awaits) stops its handle, deactivates or destroys its
// owner while it runs. It goes on to its next suspension and ends there; a child ends before its
// parent, and the parent's locals stay valid until then.

enum class How { StopHandle, Deactivate, Destroy };
// What the routine does right after it has stopped itself: suspend on a wait, return, or await a
// child.
enum class Then { Waits, Ends, AwaitsAChild };

// Stop and SetActive(false) end the routine in the phase of the call, while Destroy only takes
// effect in the frame's Destroy phase. The expected "freed" marks differ for that reason.
void StopFrom(Host* h, How how) {
    switch (how) {
    case How::StopHandle: h->handle.Stop(); break;
    case How::Deactivate: h->GetGameObject()->SetActive(false); break;
    case How::Destroy: engine::World::Current().Destroy(h->GetGameObject()); break;
    }
}

// Marks "after" right behind the stop (or "running" when its handle still says so).
Routine StopsItself(Host* h, Trace* t, How how, bool waitFirst, Then then) {
    Sentinel guard(t, "freed");
    t->Add("begin");
    // Without this wait the stop happens inside StartRoutine, before its result has been stored in
    // h->handle. Rows that use How::StopHandle must therefore pass true, or they would act on a
    // handle that isn't this routine's.
    if (waitFirst) co_await engine::NextFrame();
    StopFrom(h, how);
    // Destroy is left out of the check because the routine rightly counts as running until the
    // Destroy phase.
    t->Add(how != How::Destroy && h->handle.IsRunning() ? "running" : "after");
    // Returning is the other way to end after a stop; "freed" must still be marked just once.
    if (then == Then::Ends) co_return;
    if (then == Then::Waits)
        co_await engine::NextFrame();
    else
        co_await ChildNextFrame(t);  // a stopped routine starts nothing
    t->Add("never");
}

// The child writes to its parent's local after the stop: that local must still exist.
Routine ChildThatStops(Host* h, Trace* t, int* parentLocal, How how, bool waitFirst) {
    Sentinel guard(t, "child freed");
    t->Add("child begin");
    if (waitFirst) co_await engine::NextFrame();
    StopFrom(h, how);
    // parentLocal points into the parent's coroutine frame. If the stop had freed that frame at
    // once, this write would touch freed memory and the address sanitizer would report it.
    ++*parentLocal;
    t->Add("child after");
    // The stopped chain ends at this suspension, child first. After a Deactivate or a Stop the
    // frames go in the same phase as "child after".
    co_await engine::NextFrame();
    t->Add("never");
}

Routine ParentOfStopper(Host* h, Trace* t, How how, bool waitFirst) {
    Sentinel guard(t, "parent freed");
    int local = 0;
    t->Add("begin");
    // The address of local may be handed over because this frame stays suspended here for as long
    // as the child runs.
    co_await ChildThatStops(h, t, &local, how, waitFirst);
    t->Add("never");
}

// Has no begin mark, so in the expected trace "begin" is followed directly by "child begin". Its
// guard shows where the middle frame goes in a chain of three: after the child and before the
// parent.
Routine MiddleOfStopper(Host* h, Trace* t) {
    Sentinel guard(t, "middle freed");
    int local = 0;
    co_await ChildThatStops(h, t, &local, How::Deactivate, true);
    t->Add("never");
}

Routine GrandchildDeactivates(Host* h, Trace* t) {
    Sentinel guard(t, "parent freed");
    t->Add("begin");
    co_await MiddleOfStopper(h, t);
    t->Add("never");
}

struct SelfStopCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture. They aren't coroutines
    // themselves; they only call one and return its Routine, so no coroutine frame depends on a
    // lambda object.
    Routine (*body)(Host*, Trace*);
    std::vector<Mark> expected;
};
void PrintTo(const SelfStopCase& c, std::ostream* os) { *os << c.name; }

// Rows that wait first stop in the Routines phase of frame 3, the others in Update of frame 2,
// while StartRoutine is still on the stack. For StopsItsOwnHandle that is "begin" in frame 2, then
// "after" and "freed" together in frame 3, since the next co_await ends the routine without
// waiting for another frame.
const std::vector<SelfStopCase> kSelfStopCases = {
    {"StopsItsOwnHandle", [](Host* h, Trace* t) { return StopsItself(h, t, How::StopHandle, true, Then::Waits); },
     {{2, Upd, "begin"}, {3, Rtn, "after"}, {3, Rtn, "freed"}}},
    {"StopsItsOwnHandleAndEnds",
     [](Host* h, Trace* t) { return StopsItself(h, t, How::StopHandle, true, Then::Ends); },
     {{2, Upd, "begin"}, {3, Rtn, "after"}, {3, Rtn, "freed"}}},
    {"StopsItsOwnHandleThenAwaitsAChild",
     [](Host* h, Trace* t) { return StopsItself(h, t, How::StopHandle, true, Then::AwaitsAChild); },
     {{2, Upd, "begin"}, {3, Rtn, "after"}, {3, Rtn, "freed"}}},
    {"DeactivatesItsOwnerAtStart",
     [](Host* h, Trace* t) { return StopsItself(h, t, How::Deactivate, false, Then::Waits); },
     {{2, Upd, "begin"}, {2, Upd, "after"}, {2, Upd, "freed"}}},
    {"DeactivatesItsOwnerAfterAWait",
     [](Host* h, Trace* t) { return StopsItself(h, t, How::Deactivate, true, Then::Waits); },
     {{2, Upd, "begin"}, {3, Rtn, "after"}, {3, Rtn, "freed"}}},
    {"DeactivatesItsOwnerThenAwaitsAChild",
     [](Host* h, Trace* t) { return StopsItself(h, t, How::Deactivate, false, Then::AwaitsAChild); },
     {{2, Upd, "begin"}, {2, Upd, "after"}, {2, Upd, "freed"}}},
    // Destroy waits for the frame's destroy phase; the routine is stopped there.
    {"DestroysItsOwner", [](Host* h, Trace* t) { return StopsItself(h, t, How::Destroy, true, Then::Waits); },
     {{2, Upd, "begin"}, {3, Rtn, "after"}, {3, Dst, "freed"}}},
    {"DestroysItsOwnerAtStart",
     [](Host* h, Trace* t) { return StopsItself(h, t, How::Destroy, false, Then::Waits); },
     {{2, Upd, "begin"}, {2, Upd, "after"}, {2, Dst, "freed"}}},
    {"ChildDeactivatesTheOwnerAtStart",
     [](Host* h, Trace* t) { return ParentOfStopper(h, t, How::Deactivate, false); },
     {{2, Upd, "begin"}, {2, Upd, "child begin"}, {2, Upd, "child after"}, {2, Upd, "child freed"},
      {2, Upd, "parent freed"}}},
    {"ChildDeactivatesTheOwnerAfterAWait",
     [](Host* h, Trace* t) { return ParentOfStopper(h, t, How::Deactivate, true); },
     {{2, Upd, "begin"}, {2, Upd, "child begin"}, {3, Rtn, "child after"}, {3, Rtn, "child freed"},
      {3, Rtn, "parent freed"}}},
    {"ChildStopsTheParentsHandle", [](Host* h, Trace* t) { return ParentOfStopper(h, t, How::StopHandle, true); },
     {{2, Upd, "begin"}, {2, Upd, "child begin"}, {3, Rtn, "child after"}, {3, Rtn, "child freed"},
      {3, Rtn, "parent freed"}}},
    {"GrandchildDeactivatesTheOwner", &GrandchildDeactivates,
     {{2, Upd, "begin"}, {2, Upd, "child begin"}, {3, Rtn, "child after"}, {3, Rtn, "child freed"},
      {3, Rtn, "middle freed"}, {3, Rtn, "parent freed"}}},
};

class RoutineSelfStop : public RoutineFixture, public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(RoutineSelfStop, EndsAtItsNextSuspension) {
    const SelfStopCase& c = GetParam();
    Trace* t = &trace;
    const auto body = c.body;
    // The handle is assigned when StartRoutine returns, by which time the body has already run to
    // its first suspension.
    host->InUpdate(2, [t, body](Host* h) { h->handle = h->StartRoutine(body(h, t)); });
    // Reactivated later, nothing comes back.
    Host* driver = Spawn("Driver");
    const Ref<GameObject> owner(host->GetGameObject());
    // Frame 7 lies well after the stops in frames 2 and 3, and the run goes on to frame 12, so a
    // routine that came back would have time to leave marks. In the rows that destroy the owner
    // the ref is empty by then.
    driver->InUpdate(7, [owner](Host*) {
        if (GameObject* o = owner.Get()) o->SetActive(true);
    });
    const Ref<Host> hostRef(host);
    StepTo(12);
    EXPECT_EQ(trace.Marks(), c.expected);
    if (Host* h = hostRef.Get()) {
        EXPECT_FALSE(h->handle.IsRunning());
    }
    EXPECT_EQ(World().RunningRoutineCount(), 0u);
    EXPECT_FALSE(rig.HasLog(LogLevel::Error, ""));
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineSelfStop, ::testing::ValuesIn(kSelfStopCases), CaseName());

// ---------------------------------------------------------------------------------------------
// Starting on an inactive owner is refused; a disabled component on an active object may start.

struct RefusalCase {
    const char* name;
    // Puts the owner in the state under test, right before the start is tried.
    void (*prepare)(Host* owner, GameObject* root);
    bool accepted;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusalCases[] = {
    {"InactiveObject", [](Host* h, GameObject*) { h->GetGameObject()->SetActive(false); }, false},
    {"InactiveParent", [](Host*, GameObject* root) { root->SetActive(false); }, false},
    {"DisabledComponent", [](Host* h, GameObject*) { h->SetEnabled(false); }, true},
};

class RoutineRefusal : public RoutineFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RoutineRefusal, RefusesInactiveOwners) {
    const RefusalCase& c = GetParam();
    GameObject* root = World().CreateObject("Root");
    Host* owner = World().CreateObject("Sleeper", root)->AddComponent<Host>();
    StepTo(2);
    c.prepare(owner, root);
    // Calling WaitNextFrame only creates the routine; its body first runs when StartRoutine
    // accepts it. That is why a refused start leaves the trace without even a "begin".
    owner->handle = owner->StartRoutine(WaitNextFrame(&trace));
    StepTo(5);
    if (c.accepted) {
        EXPECT_EQ(trace.Labels(), (std::vector<std::string>{"begin", "end"}));
        EXPECT_FALSE(rig.HasLog(LogLevel::Error, ""));
    } else {
        EXPECT_TRUE(trace.Marks().empty());
        EXPECT_TRUE(owner->handle.IsEmpty());
        EXPECT_FALSE(owner->handle.IsRunning());
        // Compares the full list, so exactly one error may be logged. It names the object that
        // owns the component, 'Sleeper', also when only its parent is inactive.
        EXPECT_EQ(rig.LogTexts(LogLevel::Error),
                  std::vector<std::string>{"Routine couldn't be started because the object 'Sleeper' is inactive"});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineRefusal, ::testing::ValuesIn(kRefusalCases), CaseName());

// ---------------------------------------------------------------------------------------------
// Exceptions: caught and logged with the object's name; in an awaited child they reach the
// parent's co_await.

Routine ThrowsAfterAWait(Trace* t) {
    t->Add("begin");
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
}

Routine ThrowsAtStart(Trace* t) {
    t->Add("begin");
    throw std::runtime_error("boom");
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the plain call to ThrowsAtStart, before there was a routine to start.
    co_return;
}

Routine ThrowsSomethingElse(Trace* t) {
    t->Add("begin");
    co_await engine::NextFrame();
    // An int has no what(), so the log can only say "unknown exception".
    throw 7;
}

Routine ConditionThrows(Trace* t) {
    t->Add("begin");
    // The return type has to be spelled out, as a lambda that only throws would deduce void. The
    // exception comes out at this co_await and ends the routine like one thrown in its own body.
    co_await engine::Until([]() -> bool { throw std::runtime_error("bad condition"); });
    t->Add("never");
}

Routine ConditionThrowsSomethingElse(Trace* t) {
    t->Add("begin");
    co_await engine::Until([]() -> bool { throw 7; });
    t->Add("never");
}

// Shows that a child's exception can be handled like that of a normal call, and that the parent
// goes on afterwards. With ThrowsAfterAWait the labels are "begin" from the parent, "begin" from
// the child, "caught boom" and "end".
Routine CatchesChild(Trace* t, Body child) {
    t->Add("begin");
    try {
        co_await child(t);
        t->Add("not caught");
    } catch (const std::exception& e) {
        t->Add(std::string("caught ") + e.what());
    }
    // Stands outside the handler because co_await isn't allowed in a catch block. Reaching "end"
    // proves that the parent can still be suspended and resumed.
    co_await engine::NextFrame();
    t->Add("end");
}

// Has no handler, so the exception passes through both routines. It must be logged once, not once
// for each of them.
Routine LetsChildThrow(Trace* t, Body child) {
    t->Add("begin");
    co_await child(t);
    t->Add("never");
}

Routine DeactivatesOwnerThenThrows(Host* h, Trace* t) {
    t->Add("begin");
    co_await engine::NextFrame();
    // Stops the routine, which still runs on to its next suspension. The exception comes before
    // that and must be logged although the routine is already stopped.
    h->GetGameObject()->SetActive(false);
    throw std::runtime_error("boom");
}

struct ErrorCase {
    const char* name;
    Routine (*body)(Host*, Trace*);
    std::vector<std::string> labels;
    // Error log texts in full and in order; an empty list means that nothing may be logged as an
    // error.
    std::vector<std::string> errors;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ErrorCase> kErrorCases = {
    {"ThrowsAfterAWait", [](Host*, Trace* t) { return ThrowsAfterAWait(t); }, {"begin"},
     {"Exception in routine of 'Host': boom"}},
    {"ThrowsAtStart", [](Host*, Trace* t) { return ThrowsAtStart(t); }, {"begin"},
     {"Exception in routine of 'Host': boom"}},
    {"ThrowsSomethingElse", [](Host*, Trace* t) { return ThrowsSomethingElse(t); }, {"begin"},
     {"Exception in routine of 'Host': unknown exception"}},
    {"ConditionThrows", [](Host*, Trace* t) { return ConditionThrows(t); }, {"begin"},
     {"Exception in routine of 'Host': bad condition"}},
    {"ConditionThrowsSomethingElse", [](Host*, Trace* t) { return ConditionThrowsSomethingElse(t); }, {"begin"},
     {"Exception in routine of 'Host': unknown exception"}},
    {"ChildThrowsParentCatches", [](Host*, Trace* t) { return CatchesChild(t, &ThrowsAfterAWait); },
     {"begin", "begin", "caught boom", "end"}, {}},
    {"ChildThrowsAtStartParentCatches", [](Host*, Trace* t) { return CatchesChild(t, &ThrowsAtStart); },
     {"begin", "begin", "caught boom", "end"}, {}},
    {"ChildConditionThrowsParentCatches", [](Host*, Trace* t) { return CatchesChild(t, &ConditionThrows); },
     {"begin", "begin", "caught bad condition", "end"}, {}},
    {"ChildThrowsParentLetsItGo", [](Host*, Trace* t) { return LetsChildThrow(t, &ThrowsAfterAWait); },
     {"begin", "begin"}, {"Exception in routine of 'Host': boom"}},
    {"ThrowsAfterDeactivatingItsOwner", &DeactivatesOwnerThenThrows, {"begin"},
     {"Exception in routine of 'Host': boom"}},
};

class RoutineErrors : public RoutineFixture, public ::testing::WithParamInterface<ErrorCase> {};

// Another object's routine and LateUpdate still run in the frame of the exception.
TEST_P(RoutineErrors, AreLoggedAndTheFrameGoesOn) {
    const ErrorCase& c = GetParam();
    const auto body = c.body;
    Trace* t = &trace;
    host->InUpdate(2, [t, body](Host* h) { h->handle = h->StartRoutine(body(h, t)); });
    // A local of the test body, so unlike the fixture's trace it is gone before the rig. The
    // bystander's routine has to end while it still exists, which is why the checks below are
    // EXPECT and not ASSERT: an early return would skip the deactivation at the end.
    Trace other;
    Trace* o = &other;
    Host* bystander = Spawn("Bystander");
    bystander->InUpdate(2, [o](Host* h) { h->StartRoutine(TickForever(o)); });
    for (uint64_t f = 2; f <= 5; ++f) bystander->InLateUpdate(f, [o](Host*) { o->Add("late"); });
    StepTo(5);
    EXPECT_EQ(trace.Labels(), c.labels);
    EXPECT_EQ(rig.LogTexts(LogLevel::Error), c.errors);
    EXPECT_FALSE(host->handle.IsRunning());
    // One "late" for each of the frames 2 to 5, and a "tick" before it from frame 3 on. A throw
    // that cut short a frame would leave a gap here.
    EXPECT_EQ(other.Labels(), (std::vector<std::string>{"begin", "late", "tick", "late", "tick", "late", "tick",
                                                        "late"}));
    bystander->GetGameObject()->SetActive(false);  // its frame writes to `other` as it goes
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineErrors, ::testing::ValuesIn(kErrorCases), CaseName());

// ---------------------------------------------------------------------------------------------
// Teardown that reaches back into the routines.

// A local whose destructor stops everything on its owner, this routine included.
struct StopAllOnExit {
    Host* owner;
    Trace* trace;
    // Calls back into the owner while this very frame is being destroyed. If that destroyed the
    // frame a second time, "cleanup" would be marked twice. The mark comes after the call, so the
    // marks of any routine the call frees stand before it.
    ~StopAllOnExit() {
        owner->StopAllRoutines();
        trace->Add("cleanup");
    }
};

Routine CleansUpOnExit(Host* h, Trace* t) {
    StopAllOnExit cleanup{h, t};
    t->Add("begin");
    co_await engine::NextFrame();
    // The second wait keeps the routine suspended after it has resumed once. The world teardown
    // test needs this: it steps one frame, and with a single wait the routine would have run on to
    // "never".
    co_await engine::NextFrame();
    t->Add("never");
}

using RoutineTeardown = RoutineFixture;

// Tears down the same body in two ways, through the handle on one host and by deactivating the
// other. Both happen in Update of frame 3, before the first wait would resume, and each must give
// exactly one "cleanup".
TEST_F(RoutineTeardown, AFrameWhoseLocalsStopTheOwnersRoutinesGoesOnce) {
    Trace* t = &trace;
    Host* second = Spawn("Second");
    host->InUpdate(2, [t](Host* h) { h->handle = h->StartRoutine(CleansUpOnExit(h, t)); });
    second->InUpdate(2, [t](Host* h) { h->handle = h->StartRoutine(CleansUpOnExit(h, t)); });
    host->InUpdate(3, [](Host* h) { h->handle.Stop(); });
    second->InUpdate(3, [](Host* h) { h->GetGameObject()->SetActive(false); });
    StepTo(6);
    EXPECT_EQ(trace.Marks(),
              (std::vector<Mark>{{2, Upd, "begin"}, {2, Upd, "begin"}, {3, Upd, "cleanup"}, {3, Upd, "cleanup"}}));
    EXPECT_EQ(World().RunningRoutineCount(), 0u);
}

// A component that starts a routine from OnDeactivated, which also runs while it is destroyed.
class RestartsWhenDeactivated : public engine::Component {
public:
    Trace* trace = nullptr;
    int ticks = 0;

protected:
    // Uses trace, so a test must set it before the component is deactivated or destroyed.
    void OnDeactivated() override { StartRoutine(Touch(this, trace)); }

private:
    static Routine Touch(RestartsWhenDeactivated* self, Trace* t) {
        Sentinel guard(t, "freed");
        t->Add("begin");
        for (;;) {
            co_await engine::NextFrame();
            // Writes to the component after a wait. A resume after the component was destroyed
            // would go through a dangling pointer, so the routine must be gone by then.
            ++self->ticks;
            t->Add("tick");
        }
    }
};

TEST_F(RoutineTeardown, ARoutineStartedWhileItsComponentIsDestroyedNeverResumes) {
    auto* c = host->GetGameObject()->AddComponent<RestartsWhenDeactivated>();
    c->trace = &trace;
    StepTo(2);
    // Called between frames 2 and 3, so the component goes in the Destroy phase of frame 3, where
    // "begin" is expected. Its object stays.
    World().Destroy(c);
    StepTo(6);
    // ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(trace.Marks().empty());
    EXPECT_EQ(trace.Marks().front(), (Mark{3, Dst, "begin"}));
    EXPECT_EQ(trace.Labels(), (std::vector<std::string>{"begin", "freed"}));
    EXPECT_EQ(World().RunningRoutineCount(), 0u);
}

// Routines still waiting when the world goes: children before parents, and a frame whose locals
// reach back into the routines goes once.
TEST(RoutineWorldTeardown, TakesEveryWaitingFrameOnce) {
    // Declared outside the block so that it outlives the rig, whose destructor frees the waiting
    // routines and with them adds the last marks.
    Trace trace;
    {
        testing_support::TestRig rig;
        Host* h = rig.World().CreateObject("Host")->AddComponent<Host>();
        h->StartRoutine(CleansUpOnExit(h, &trace));
        h->StartRoutine(ParentOfTicker(&trace));
        // Frame 1 resumes both routines once, which leaves "child tick" from the ticker and no
        // mark from the other. Both are waiting again when the rig goes.
        rig.Step(1);
    }
    EXPECT_EQ(trace.Labels(), (std::vector<std::string>{"begin", "begin", "child begin", "child tick", "child freed",
                                                        "parent freed", "cleanup"}));
}

}  // namespace
}  // namespace routine_test
