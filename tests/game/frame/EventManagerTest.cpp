/*
 * Pins down how the event bus keeps its listener lists and what a raise does when those lists
 * change under it. EventManager holds one list per record type, shared by the whole process, and
 * calls its entries in the order of registration. The probe listeners write into journals that
 * outlive them, so a test can compare exactly who was called and in what order. Listeners leave a
 * list by unregistering or by being destroyed, including in the middle of a raise. The closing
 * tests cover listeners of several types and the heap use of a raise.
 */
#include "game/frame/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/board/EventRecords.h"
#include "tests/game/frame/AllocationCounter.h"
#include "tests/game/frame/FrameTestSupport.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::TestRig;

// Record types of this file only, so a list a test leaves behind (a null entry) meets no other test.
struct NeverRegisteredEvent {};
struct EmptiedEvent {};
struct NullProbeEvent {};
struct ProbeEvent {
    int value = 0;
};

// Has to match the text the bus logs for a null entry, as the tests count log lines by it.
constexpr const char* kNullListener = "Event listener is null please check code and remove";

// Notes each call by name into a shared journal.
template <class T> class Journaled : public IEventListener<T> {
public:
    // Keeps a reference to the journal, so the journal must be declared before the listener and
    // outlive it.
    Journaled(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void HandleEvent(T) override { journal_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;
using Names = std::vector<std::string>;

// ---- Lists without listeners ----

TEST(EventManager, RaisingWithNoListenersDoesNothing) {
    TestRig rig;
    EventManager::RaiseEvent(NeverRegisteredEvent{});
    // Raising does not create a list. The check holds only as long as nothing registers for this
    // type, since a list once made stays.
    EXPECT_FALSE(EventManager::HasList<NeverRegisteredEvent>());

    Journal journal;
    Journaled<EmptiedEvent> a("a", journal);
    EventManager::RegisterListener<EmptiedEvent>(&a);
    EventManager::UnregisterListener<EmptiedEvent>(&a);
    EventManager::RaiseEvent(EmptiedEvent{});

    EXPECT_TRUE(EventManager::HasList<EmptiedEvent>());  // kept, empty
    EXPECT_EQ(EventManager::ListenerCount<EmptiedEvent>(), 0u);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(rig.Logs().empty());
}

TEST(EventManager, ANullEntryIsLoggedOnEveryRaiseAndTheOthersStillHear) {
    TestRig rig;
    Journal journal;
    Journaled<NullProbeEvent> a("a", journal);
    Journaled<NullProbeEvent> b("b", journal);
    EventManager::RegisterListener<NullProbeEvent>(&a);
    EventManager::RegisterListener<NullProbeEvent>(nullptr);
    EventManager::RegisterListener<NullProbeEvent>(&b);

    // Two raises give two log lines: the null entry is skipped and reported but stays in the list,
    // and b behind it is still called.
    EventManager::RaiseEvent(NullProbeEvent{});
    EventManager::RaiseEvent(NullProbeEvent{});
    EXPECT_EQ(journal, (Names{"a", "b", "a", "b"}));
    EXPECT_EQ(rig.CountLogs(kNullListener), 2);

    // Once taken out it is quiet.
    EventManager::UnregisterListener<NullProbeEvent>(nullptr);
    EventManager::RaiseEvent(NullProbeEvent{});
    EXPECT_EQ(rig.CountLogs(kNullListener), 2);
}

// ---- Registration and removal ----

TEST(EventManager, ADoubleRegistrationHearsTwiceAndOneRemovalTakesTheFirst) {
    Journal journal;
    Journaled<ProbeEvent> a("a", journal);
    Journaled<ProbeEvent> b("b", journal);
    // The list is a, b, a: the bus does not filter duplicates. Removing a once takes the entry at
    // the front and leaves b, a, so the order changes as well as the count. Registering twice
    // therefore needs two removals.
    EventManager::RegisterListener<ProbeEvent>(&a);
    EventManager::RegisterListener<ProbeEvent>(&b);
    EventManager::RegisterListener<ProbeEvent>(&a);

    EventManager::RaiseEvent(ProbeEvent{});
    EXPECT_EQ(journal, (Names{"a", "b", "a"}));

    journal.clear();
    EventManager::UnregisterListener<ProbeEvent>(&a);
    EventManager::RaiseEvent(ProbeEvent{});
    EXPECT_EQ(journal, (Names{"b", "a"}));

    journal.clear();
    EventManager::UnregisterListener<ProbeEvent>(&a);
    EventManager::RaiseEvent(ProbeEvent{});
    EXPECT_EQ(journal, (Names{"b"}));
}

TEST(EventManager, UnregisteringWhatIsNotThereChangesNothing) {
    TestRig rig;
    // Local to this test, so no list for it can exist beforehand. The last checks show that trying
    // to unregister does not create one and logs nothing.
    struct NoListYetEvent {};
    Journal journal;
    Journaled<ProbeEvent> a("a", journal);
    Journaled<ProbeEvent> stranger("stranger", journal);
    Journaled<NoListYetEvent> loner("loner", journal);
    EventManager::RegisterListener<ProbeEvent>(&a);

    EventManager::UnregisterListener<ProbeEvent>(&stranger);
    EventManager::UnregisterListener<NoListYetEvent>(&loner);
    EventManager::RaiseEvent(ProbeEvent{});

    EXPECT_EQ(journal, (Names{"a"}));
    EXPECT_EQ(EventManager::ListenerCount<ProbeEvent>(), 1u);
    EXPECT_FALSE(EventManager::HasList<NoListYetEvent>());
    EXPECT_TRUE(rig.Logs().empty());
}

// A scene component that registers when made and never unregisters.
class ProbeTurnListener : public engine::Component, public IEventListener<ETurnCompletedEvent> {
public:
    // Set by the test after the component is added, and used without a null check, so it has to be
    // in place before the first raise.
    Journal* journal = nullptr;
    void HandleEvent(ETurnCompletedEvent) override { journal->push_back(GetGameObject()->Name()); }

protected:
    // Registers on creation, so the order in which objects are made is the order in which they
    // hear.
    void OnCreated() override { EventManager::RegisterListener<ETurnCompletedEvent>(this); }
};

TEST(EventManager, ListenersHearInRegistrationOrderWithEarlierScenesFirst) {
    TestRig rig;
    engine::World& world = rig.World();
    Journal journal;
    auto listen = [&](const char* name) {
        engine::GameObject* o = world.CreateObject(name);
        o->AddComponent<ProbeTurnListener>()->journal = &journal;
        return o;
    };
    // Moved out of the scene's ownership, this listener survives the load below and keeps its
    // place at the front, while LeftBehind goes with the old scene.
    world.DontDestroyOnLoad(listen("Persistent"));
    listen("LeftBehind");

    world.LoadScene(frame_test::kEmptySceneName);
    listen("First");
    listen("Second");
    EventManager::RaiseEvent(ETurnCompletedEvent{});
    EXPECT_EQ(journal, (Names{"Persistent", "First", "Second"}));
    // Three remain out of four. LeftBehind never unregistered, so its destruction alone must have
    // taken its entry out.
    EXPECT_EQ(EventManager::ListenerCount<ETurnCompletedEvent>(), 3u);
}

// ---- Destroyed listeners ----

// Registers itself for the attempt and never unregisters, as the attempt's game state does.
class ProbeAttemptState : public IEventListener<CollectablesCollectedEvent> {
public:
    explicit ProbeAttemptState(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {
        // The base class has to undo this on destruction, because nothing in this class does.
        EventManager::RegisterListener<CollectablesCollectedEvent>(this);
    }
    void HandleEvent(CollectablesCollectedEvent e) override {
        journal_.push_back(name_ + ":" + std::to_string(e.Amount));
    }

private:
    Journal& journal_;
    std::string name_;
};

TEST(EventManager, AReplacedOrFreedListenerIsNeverCalled) {
    Journal journal;
    auto state = std::make_unique<ProbeAttemptState>(journal, "first");
    EventManager::RaiseEvent(CollectablesCollectedEvent(CollectableBubbleType::Recipe, 1));
    // The second state is built and registered before the assignment frees the first, so for a
    // moment both are in the list. The raise that follows must reach only the second.
    state = std::make_unique<ProbeAttemptState>(journal, "second");
    EventManager::RaiseEvent(CollectablesCollectedEvent(CollectableBubbleType::Recipe, 1));
    EXPECT_EQ(journal, (Names{"first:1", "second:1"}));

    state.reset();
    EventManager::RaiseEvent(CollectablesCollectedEvent(CollectableBubbleType::Recipe, 1));
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(EventManager::ListenerCount<CollectablesCollectedEvent>(), 0u);
}

// ---- Changes while a raise walks the list ----

// Three listeners a, b, c; one of them does something on its first call.
class ChangingBus {
public:
    class Member : public IEventListener<ProbeEvent> {
    public:
        Member(ChangingBus& bus, std::string name) : bus_(bus), name_(std::move(name)) {}
        void HandleEvent(ProbeEvent e) override {
            // Copies what is needed from the listener before acting. When b frees itself in its
            // own handler, bus_ and name_ are gone by the time Act returns.
            ChangingBus& bus = bus_;  // the action may free this listener
            const std::string name = name_;
            bus.journal.push_back(name);
            bus.Act(name, e);
        }

    private:
        ChangingBus& bus_;
        std::string name_;
    };

    ChangingBus() {
        // The fourth member, d, is made but not registered. It stands by as the newcomer that some
        // cases add during a raise.
        for (const char* name : {"a", "b", "c", "d"}) members[name] = std::make_unique<Member>(*this, name);
        for (const char* name : {"a", "b", "c"}) Register(name);
    }
    void Register(const std::string& name) { EventManager::RegisterListener<ProbeEvent>(members.at(name).get()); }
    void Unregister(const std::string& name) {
        EventManager::UnregisterListener<ProbeEvent>(members.at(name).get());
    }
    // Destroys the listener without unregistering it and keeps its empty slot in the map, so the
    // bus has to drop the entry by itself.
    void Free(const std::string& name) { members.at(name).reset(); }
    // Returns the calls of one raise. Actions that raise again go to EventManager directly, since
    // a nested call of this method would clear the journal of the outer raise.
    Names Raise() {
        journal.clear();
        EventManager::RaiseEvent(ProbeEvent{});
        return journal;
    }

    std::string actor;
    std::function<void(ChangingBus&)> action;
    std::map<std::string, std::unique_ptr<Member>> members;
    Journal journal;

private:
    void Act(const std::string& name, ProbeEvent) {
        if (name != actor || !action) return;
        // Moved to a local and cleared before it runs, so it acts once even if a nested raise
        // reaches the same listener again. Being a local, it also survives when it puts a new
        // action in its own place, as the last case does.
        auto once = std::move(action);
        action = nullptr;
        once(*this);
    }
};

struct ChangeCase {
    const char* label;
    const char* actor;
    std::function<void(ChangingBus&)> action;
    // The calls expected in the raise during which the action happens. nextRaise below holds those
    // of a plain raise afterwards, with the action spent.
    Names duringRaise;
    Names nextRaise;
};

// GoogleTest finds this by name when it prints a parameter, so a failure shows the label instead
// of the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.label; }

class EventManagerChangeDuringRaise : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(EventManagerChangeDuringRaise, TakesEffectAsDecided) {
    const ChangeCase& c = GetParam();
    ChangingBus bus;
    bus.actor = c.actor;
    bus.action = c.action;
    EXPECT_EQ(bus.Raise(), c.duringRaise);
    EXPECT_EQ(bus.Raise(), c.nextRaise);
    // Entries removed during the walk must really be gone from the list afterwards and not merely
    // be skipped.
    EXPECT_EQ(EventManager::ListenerCount<ProbeEvent>(), c.nextRaise.size());
}

// Additions wait for the next raise that starts, removals count at once for listeners not yet
// reached. In the nested case the outer raise calls a, the inner one runs a, b, c in full, and
// then the outer one goes on with b, c, giving a, a, b, c, b, c.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventManagerChangeDuringRaise,
    ::testing::Values(
        ChangeCase{"RegisterIsHeardFromTheNextRaise", "a", [](ChangingBus& b) { b.Register("d"); },
                   {"a", "b", "c"}, {"a", "b", "c", "d"}},
        ChangeCase{"UnregisterALaterListener", "a", [](ChangingBus& b) { b.Unregister("c"); },
                   {"a", "b"}, {"a", "b"}},
        ChangeCase{"UnregisterAnEarlierListener", "c", [](ChangingBus& b) { b.Unregister("a"); },
                   {"a", "b", "c"}, {"b", "c"}},
        ChangeCase{"UnregisterSelf", "a", [](ChangingBus& b) { b.Unregister("a"); },
                   {"a", "b", "c"}, {"b", "c"}},
        ChangeCase{"UnregisterSelfInTheMiddle", "b", [](ChangingBus& b) { b.Unregister("b"); },
                   {"a", "b", "c"}, {"a", "c"}},
        ChangeCase{"UnregisterAndRegisterSelfAgain", "a",
                   [](ChangingBus& b) {
                       // The entry taken out and the one put back are different entries. The new
                       // one goes to the end and is not heard in the running raise, so a is called
                       // once now and comes last next time.
                       b.Unregister("a");
                       b.Register("a");
                   },
                   {"a", "b", "c"}, {"b", "c", "a"}},
        ChangeCase{"RegisterThenUnregisterANewcomer", "a",
                   [](ChangingBus& b) {
                       // Both changes fall within one walk and cancel out, so d is not heard in
                       // this raise or the next.
                       b.Register("d");
                       b.Unregister("d");
                   },
                   {"a", "b", "c"}, {"a", "b", "c"}},
        ChangeCase{"FreeALaterListener", "a", [](ChangingBus& b) { b.Free("c"); }, {"a", "b"}, {"a", "b"}},
        ChangeCase{"FreeSelf", "b", [](ChangingBus& b) { b.Free("b"); }, {"a", "b", "c"}, {"a", "c"}},
        ChangeCase{"NestedRaiseOfTheSameType", "a", [](ChangingBus&) { EventManager::RaiseEvent(ProbeEvent{}); },
                   {"a", "a", "b", "c", "b", "c"}, {"a", "b", "c"}},
        ChangeCase{"UnregisterInsideANestedRaise", "a",
                   [](ChangingBus& b) {
                       // Hands the next action to b before raising again. The inner raise calls a,
                       // then b, which removes c, and so ends early. The outer raise goes on with
                       // b and must skip c too, although the removal happened one level deeper: a,
                       // a, b, b.
                       b.actor = "b";
                       b.action = [](ChangingBus& inner) { inner.Unregister("c"); };
                       EventManager::RaiseEvent(ProbeEvent{});
                   },
                   {"a", "a", "b", "b"}, {"a", "b"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.label); });

// The listener before the thrower removes itself in the same raise. The exception must not lose
// that removal or leave the bus believing that a raise is still running.
TEST(EventManager, AThrowingListenerEndsTheRaiseAndLeavesTheBusConsistent) {
    struct Thrower : IEventListener<ProbeEvent> {
        Journal& journal;
        bool armed = true;
        explicit Thrower(Journal& j) : journal(j) {}
        void HandleEvent(ProbeEvent) override {
            journal.push_back("thrower");
            // Disarms itself before throwing, so the second raise passes through this listener and
            // reaches the one after it.
            if (std::exchange(armed, false)) throw std::runtime_error("turn failed");
        }
    };
    struct Leaver : IEventListener<ProbeEvent> {
        Journal& journal;
        explicit Leaver(Journal& j) : journal(j) {}
        void HandleEvent(ProbeEvent) override {
            journal.push_back("leaver");
            EventManager::UnregisterListener<ProbeEvent>(this);
        }
    };
    Journal journal;
    Leaver leaver(journal);
    Thrower thrower(journal);
    Journaled<ProbeEvent> after("after", journal);
    EventManager::RegisterListener<ProbeEvent>(&leaver);
    EventManager::RegisterListener<ProbeEvent>(&thrower);
    EventManager::RegisterListener<ProbeEvent>(&after);

    EXPECT_THROW(EventManager::RaiseEvent(ProbeEvent{}), std::runtime_error);
    // The exception reaches the caller of RaiseEvent, and the listeners after the thrower are not
    // called in that raise.
    EXPECT_EQ(journal, (Names{"leaver", "thrower"}));
    EXPECT_EQ(EventManager::ListenerCount<ProbeEvent>(), 2u);

    journal.clear();
    EventManager::RaiseEvent(ProbeEvent{});
    EXPECT_EQ(journal, (Names{"thrower", "after"}));

    // Removal outside a raise is immediate again, and a raise sees it.
    journal.clear();
    EventManager::UnregisterListener<ProbeEvent>(&thrower);
    EventManager::RaiseEvent(ProbeEvent{});
    EXPECT_EQ(journal, (Names{"after"}));
}

// ---- In-game booster status ----

// The launcher queue listens to two record types; the booster widget to one.
class ProbeLauncherQueue : public IEventListener<EIGBStatusEvent>, public IEventListener<ETurnCompletedEvent> {
public:
    ProbeLauncherQueue() {
        // The template argument names the list to join. A class with two listener bases has to
        // register once for each of them.
        EventManager::RegisterListener<EIGBStatusEvent>(this);
        EventManager::RegisterListener<ETurnCompletedEvent>(this);
    }
    void HandleEvent(EIGBStatusEvent e) override { heard.emplace_back(e.currentIGBEvent, e.boosterType); }
    void HandleEvent(ETurnCompletedEvent) override { ++turns; }
    std::vector<std::pair<EnumIGBEventType, IGBBubbleType>> heard;
    int turns = 0;
};
class ProbeBoosterWidget : public IEventListener<EIGBStatusEvent> {
public:
    ProbeBoosterWidget() { EventManager::RegisterListener<EIGBStatusEvent>(this); }
    void HandleEvent(EIGBStatusEvent e) override { heard.emplace_back(e.currentIGBEvent, e.boosterType); }
    std::vector<std::pair<EnumIGBEventType, IGBBubbleType>> heard;
};

class EventManagerBoosterStatus
    : public ::testing::TestWithParam<std::pair<EnumIGBEventType, IGBBubbleType>> {};

TEST_P(EventManagerBoosterStatus, ReachesBothListenersUnchanged) {
    // The same step and booster must come out at both listeners. A record goes to each by value,
    // so neither can change what the other receives.
    const auto [step, booster] = GetParam();
    ProbeLauncherQueue queue;
    ProbeBoosterWidget widget;
    EventManager::RaiseEvent(EIGBStatusEvent(step, booster));
    const std::vector<std::pair<EnumIGBEventType, IGBBubbleType>> expected{{step, booster}};
    EXPECT_EQ(queue.heard, expected);
    EXPECT_EQ(widget.heard, expected);
    // The queue is also in the turn list. Zero turns shows that a booster record does not cross
    // into the list of another type.
    EXPECT_EQ(queue.turns, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, EventManagerBoosterStatus,
                         ::testing::Values(std::pair{EnumIGBEventType::activated, IGBBubbleType::Beam},
                                           std::pair{EnumIGBEventType::shot, IGBBubbleType::ColorBomb},
                                           std::pair{EnumIGBEventType::used, IGBBubbleType::Hook},
                                           std::pair{EnumIGBEventType::cancelled, IGBBubbleType::ColorBomb},
                                           std::pair{EnumIGBEventType::cancelled, IGBBubbleType::Hook}));

TEST(EventManager, AListenerOfTwoTypesLeavesBothListsWhenDestroyed) {
    auto queue = std::make_unique<ProbeLauncherQueue>();
    ProbeBoosterWidget widget;
    EventManager::RaiseEvent(ETurnCompletedEvent{});
    EXPECT_EQ(queue->turns, 1);

    // One destruction has to clear entries in two lists. The booster list keeps the widget alone,
    // and the turn list ends up empty.
    queue.reset();
    EXPECT_EQ(EventManager::ListenerCount<EIGBStatusEvent>(), 1u);
    EXPECT_EQ(EventManager::ListenerCount<ETurnCompletedEvent>(), 0u);
    EventManager::RaiseEvent(ETurnCompletedEvent{});
    EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::cancelled, IGBBubbleType::Beam));
    // The widget still hears the booster record after its neighbour in the list is gone, and hears
    // it once.
    EXPECT_EQ(widget.heard.size(), 1u);
}

// ---- Cost of a raise ----

struct ProbeGoalWidget : IEventListener<BubblesCollectedEvent> {
    int total = 0;
    // A listener to unregister on the next call, or null for none. The exchange below clears it,
    // so the removal is made once and not on later raises.
    IEventListener<BubblesCollectedEvent>* removes = nullptr;
    void HandleEvent(BubblesCollectedEvent e) override {
        total += e.Amount;
        if (removes) EventManager::UnregisterListener<BubblesCollectedEvent>(std::exchange(removes, nullptr));
    }
};

TEST(EventManager, ARaiseAllocatesNothing) {
    {
        // The counter must see what it is meant to count (the volatile keeps the pair from
        // being folded away).
        static int* volatile seen;
        frame_test::AllocationScope probe;
        seen = new int(1);
        delete seen;
        ASSERT_GE(probe.Count(), 1u);
    }
    // Sized once and not grown afterwards. The lists hold the addresses of these widgets, and a
    // reallocation would move them.
    std::vector<ProbeGoalWidget> widgets(6);
    for (auto& w : widgets) EventManager::RegisterListener<BubblesCollectedEvent>(&w);
    // Widget 1 is called before widget 4, so the removal comes in time to keep 4 at a total of 0.
    // The others hear all three raises of 2 and reach 6, and 5 of the 6 entries remain.
    widgets[1].removes = &widgets[4];  // a removal in the walk, and the compaction after it

    // Opened after the registrations, which may allocate as the list grows. Only the raises
    // themselves have to do without the heap.
    frame_test::AllocationScope scope;
    for (int i = 0; i < 3; ++i) EventManager::RaiseEvent(BubblesCollectedEvent(ColorBubbleType::Blue, 2));
    // Read before the checks, because the test macros may allocate and would add to the count.
    const size_t allocations = scope.Count();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(widgets[0].total, 6);
    EXPECT_EQ(widgets[4].total, 0);
    EXPECT_EQ(widgets[5].total, 6);
    EXPECT_EQ(EventManager::ListenerCount<BubblesCollectedEvent>(), 5u);
}

}  // namespace
