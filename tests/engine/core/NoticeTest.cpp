// engine::Notice: handler identity, repeated adds, removal, and raising over a snapshot.

#include <string>

#include "engine/core/Notice.h"
#include "tests/engine/core/CoreFixture.h"

namespace core_test {
namespace {

using engine::Notice;
using testing::ElementsAre;

std::vector<std::string> gCalls;

void FreeA(int v) { gCalls.push_back("freeA" + std::to_string(v)); }
void FreeB(int v) { gCalls.push_back("freeB" + std::to_string(v)); }

struct Plain {  // not an engine object: held as given
    std::string name;
    void On(int v) { gCalls.push_back(name + ".On" + std::to_string(v)); }
    void Other(int v) { gCalls.push_back(name + ".Other" + std::to_string(v)); }
};

class Listener : public engine::Component {
public:
    void On(int v) { gCalls.push_back(Name() + std::to_string(v)); }
};

class NoticeTest : public CoreTest {
protected:
    NoticeTest() { gCalls.clear(); }
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        out.swap(gCalls);
        return out;
    }
};

TEST_F(NoticeTest, RaisesInAddOrderWithArguments) {
    Notice<int> n;
    Plain a{"a"};
    EXPECT_FALSE(n.HasHandlers());
    n.Raise(0);  // nothing to call
    n.Add(FreeA);
    n.Add(&a, &Plain::On);
    n.Add([](int v) { gCalls.push_back("closure" + std::to_string(v)); });
    EXPECT_TRUE(n.HasHandlers());
    n.Raise(7);
    n(8);
    EXPECT_THAT(Calls(), ElementsAre("freeA7", "a.On7", "closure7", "freeA8", "a.On8", "closure8"));
}

TEST_F(NoticeTest, AddingTwiceCallsTwiceAndRemoveTakesOne) {
    Notice<int> n;
    n.Add(FreeA);
    n.Add(FreeA);
    n.Raise(1);
    EXPECT_TRUE(n.Remove(FreeA));
    n.Raise(2);
    EXPECT_TRUE(n.Remove(FreeA));
    EXPECT_FALSE(n.Remove(FreeA));  // absent: ignored
    EXPECT_FALSE(n.HasHandlers());
    n.Raise(3);
    EXPECT_THAT(Calls(), ElementsAre("freeA1", "freeA1", "freeA2"));
}

// Identity is the function, the object with its method, or the token; nothing else matches.
TEST_F(NoticeTest, RemoveMatchesOnlyTheSameIdentity) {
    Notice<int> n;
    Plain a{"a"};
    Plain b{"b"};
    n.Add(FreeA);
    n.Add(&a, &Plain::On);
    n.Add(&a, &Plain::Other);
    n.Add(&b, &Plain::On);
    const engine::NoticeToken first = n.Add([](int v) { gCalls.push_back("first" + std::to_string(v)); });
    const engine::NoticeToken second = n.Add([](int v) { gCalls.push_back("second" + std::to_string(v)); });
    EXPECT_NE(first, second);

    EXPECT_FALSE(n.Remove(FreeB));
    Plain c{"c"};
    EXPECT_FALSE(n.Remove(&c, &Plain::On));
    EXPECT_FALSE(n.Remove(second + 100));
    n.Raise(0);
    EXPECT_THAT(Calls(), ElementsAre("freeA0", "a.On0", "a.Other0", "b.On0", "first0", "second0"));

    EXPECT_TRUE(n.Remove(&a, &Plain::On));
    EXPECT_TRUE(n.Remove(first));
    EXPECT_FALSE(n.Remove(first));
    n.Raise(1);
    EXPECT_THAT(Calls(), ElementsAre("freeA1", "a.Other1", "b.On1", "second1"));
}

// Of two equal entries, removal takes the later one: the earlier keeps its place.
TEST_F(NoticeTest, RemoveTakesTheMostRecentlyAddedEntry) {
    Notice<int> n;
    n.Add(FreeA);
    n.Add(FreeB);
    n.Add(FreeA);
    EXPECT_TRUE(n.Remove(FreeA));
    n.Raise(0);
    EXPECT_THAT(Calls(), ElementsAre("freeA0", "freeB0"));
}

TEST_F(NoticeTest, HandlerAddedDuringARaiseIsFirstCalledNextRaise) {
    Notice<int> n;
    bool added = false;
    n.Add([&n, &added](int v) {
        gCalls.push_back("adder" + std::to_string(v));
        if (!added) {
            added = true;
            n.Add(FreeA);
        }
    });
    n.Raise(1);
    n.Raise(2);
    EXPECT_THAT(Calls(), ElementsAre("adder1", "adder2", "freeA2"));
}

TEST_F(NoticeTest, HandlerRemovedDuringARaiseIsNotCalledAfterwards) {
    Notice<int> n;
    engine::NoticeToken self = 0;
    self = n.Add([&n, &self](int v) {
        gCalls.push_back("once" + std::to_string(v));
        n.Remove(self);
        n.Remove(FreeB);  // later in this raise: skipped
    });
    n.Add(FreeA);
    n.Add(FreeB);
    n.Raise(1);
    n.Raise(2);
    EXPECT_THAT(Calls(), ElementsAre("once1", "freeA1", "freeA2"));
    EXPECT_TRUE(n.HasHandlers());
}

TEST_F(NoticeTest, ClearDuringARaiseStopsTheRest) {
    Notice<int> n;
    n.Add([&n](int) { n.Clear(); });
    n.Add(FreeA);
    n.Raise(1);
    EXPECT_FALSE(n.HasHandlers());
    EXPECT_TRUE(Calls().empty());
}

// A component's handler lives until the component is destroyed (at the destroy phase), then
// it is skipped and dropped.
TEST_F(NoticeTest, DestroyedComponentIsSkippedAndDropped) {
    Notice<int> n;
    Listener* listener = World().CreateObject("L")->AddComponent<Listener>();
    Listener* other = World().CreateObject("M")->AddComponent<Listener>();
    n.Add(listener, &Listener::On);
    n.Add(other, &Listener::On);
    World().Destroy(listener->GetGameObject());
    n.Raise(1);  // destroy requested, not done: still called
    rig.Step(1);
    EXPECT_TRUE(n.HasHandlers());
    n.Raise(2);
    EXPECT_EQ(n.Count(), 1u);
    World().Destroy(other);
    rig.Step(1);
    EXPECT_FALSE(n.HasHandlers());
    n.Raise(3);
    EXPECT_EQ(n.Count(), 0u);
    EXPECT_THAT(Calls(), ElementsAre("L1", "M1", "M2"));
}

// Raised while a batch of objects is destroyed: a component whose OnDestroyed already ran is
// destroyed and must not hear it, even though its memory is not yet freed.
class Announcer : public engine::Component {
public:
    Notice<int>* notice = nullptr;

protected:
    void OnDestroyed() override { notice->Raise(9); }
};

class ForgetfulListener : public engine::Component {
public:
    void On(int v) { gCalls.push_back(Name() + std::to_string(v) + (destroyed ? " after OnDestroyed" : "")); }

protected:
    void OnDestroyed() override { destroyed = true; }

private:
    bool destroyed = false;
};

TEST_F(NoticeTest, ComponentDestroyedEarlierInTheSameBatchIsSkipped) {
    Notice<int> n;
    engine::GameObject* root = World().CreateObject("Root");
    auto* early = World().CreateObject("Early", root)->AddComponent<ForgetfulListener>();
    World().CreateObject("Speaker", root)->AddComponent<Announcer>()->notice = &n;
    auto* late = World().CreateObject("Late", root)->AddComponent<ForgetfulListener>();
    n.Add(early, &ForgetfulListener::On);
    n.Add(late, &ForgetfulListener::On);
    World().Destroy(root);
    rig.Step(1);
    EXPECT_THAT(Calls(), testing::Each(testing::Not(testing::StartsWith("Early"))));
    EXPECT_FALSE(n.HasHandlers());
}

}  // namespace
}  // namespace core_test
