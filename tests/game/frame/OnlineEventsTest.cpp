/*
 * Checks how the static event lists of OnlineEvents reach listener components: which handler each
 * list calls, when a listener is bound, and when its entries go away. Recording subclasses push
 * each call they get into one process-wide vector, and the tests raise lists and compare that
 * vector or the lists' entry counts. A listener binds in its start handler, which runs in the
 * first frame its object is active, so a test steps the rig between making a listener and raising.
 * Because the lists outlive every rig, counts are compared with a value taken beforehand and
 * handlers added by hand are removed again.
 */
#include "game/frame/OnlineEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/frame/OnlineEventsListener.h"
#include "tests/support/TestRig.h"

namespace {

using Vorrendal::JSONEvent;
using Vorrendal::OnlineEvents;
using Vorrendal::OnlineEventsListener;
using testing_support::TestRig;

// One recorded call. The data stays optional here, so a test can tell an event raised without a
// value from one raised with a JSON null.
struct Call {
    std::string who;
    std::string handler;
    engine::MaybeJson data;
};

// Every call of every recording listener, in order.
std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

// Overrides all twelve handlers and records which one ran.
class RecordingListener : public OnlineEventsListener {
public:
    // Set by Make after the component is added, so it holds the real name by the time the first
    // frame binds the handlers.
    std::string who = "listener";

    void ESocketConnected(const engine::MaybeJson& d) override { Record("ESocketConnected", d); }
    void ESocketDisconnected(const engine::MaybeJson& d) override { Record("ESocketDisconnected", d); }
    void ESaveDataUpdated(const engine::MaybeJson& d) override { Record("ESaveDataUpdated", d); }
    void EFacebookSDKLogin(const engine::MaybeJson& d) override { Record("EFacebookSDKLogin", d); }
    void EFacebookFriendsFetch(const engine::MaybeJson& d) override { Record("EFacebookFriendsFetch", d); }
    void EFacebookRequestsFetch(const engine::MaybeJson& d) override { Record("EFacebookRequestsFetch", d); }
    void EFacebookSDKLogout(const engine::MaybeJson& d) override { Record("EFacebookSDKLogout", d); }
    // The one handler whose name differs from its list: it is reached through EServerGuestCreated.
    void EServerGuestLogin(const engine::MaybeJson& d) override { Record("EServerGuestLogin", d); }
    void EServerFacebookLogin(const engine::MaybeJson& d) override { Record("EServerFacebookLogin", d); }
    void EServerUserRequestsReceived(const engine::MaybeJson& d) override {
        Record("EServerUserRequestsReceived", d);
    }
    void EServerLifeAccepted(const engine::MaybeJson& d) override { Record("EServerLifeAccepted", d); }
    void EServerGetHighscores(const engine::MaybeJson& d) override { Record("EServerGetHighscores", d); }

protected:
    // The handler name is passed in as text, so a subclass can record under a different name and
    // show that its own override ran.
    void Record(const char* handler, const engine::MaybeJson& d) { Calls().push_back({who, handler, d}); }
};

// A further subclass: its override, not the one above it, must run.
class MostDerivedListener : public RecordingListener {
public:
    // The prefix in the recorded name tells this override from the one in RecordingListener, which
    // would record plain "ESaveDataUpdated".
    void ESaveDataUpdated(const engine::MaybeJson& d) override { Record("MostDerived.ESaveDataUpdated", d); }
};

// Skips the base's destruction handler: the weak binding must still keep it from being called.
class ForgetfulListener : public RecordingListener {
protected:
    // Left empty on purpose, without a call to the base, so nothing done in the base's handler
    // happens for this listener.
    void OnDestroyed() override {}
};

// Its own start forgets the base one, so it binds nothing.
class UnboundListener : public RecordingListener {
protected:
    // It still overrides the twelve handlers through RecordingListener, so its silence in a test
    // comes from the missing binding and not from missing handlers.
    void OnStarted() override {}
};

// Its own start calls the base one.
class StartingListener : public RecordingListener {
public:
    bool ownStartRan = false;

protected:
    void OnStarted() override {
        ownStartRan = true;
        // Without this call the listener would behave like UnboundListener and receive nothing.
        OnlineEventsListener::OnStarted();
    }
};

// Adds entries to the lists but leaves no trace in Calls(), which suits tests that look at entry
// counts alone.
class PlainListener : public OnlineEventsListener {};

// The sixteen lists of one JSON value, in the order they are declared, and the handler each one
// reaches. The picture list has a test of its own.
struct ListCase {
    const char* list;
    JSONEvent* event;
    const char* handler;  // null: no base handler is bound to it
};

// Sixteen rows, four of them with a null handler, which leaves the twelve lists that a listener
// binds to. Tests walk this table, so a new list needs a row here to be covered by them.
const std::vector<ListCase>& ListCases() {
    static const std::vector<ListCase> cases = {
        {"ESocketConnected", &OnlineEvents::ESocketConnected, "ESocketConnected"},
        {"ESocketDisconnected", &OnlineEvents::ESocketDisconnected, "ESocketDisconnected"},
        {"ESaveDataUpdated", &OnlineEvents::ESaveDataUpdated, "ESaveDataUpdated"},
        {"EFacebookSDKLogin", &OnlineEvents::EFacebookSDKLogin, "EFacebookSDKLogin"},
        {"EFacebookSDKLogout", &OnlineEvents::EFacebookSDKLogout, "EFacebookSDKLogout"},
        {"EFacebookFriendsFetch", &OnlineEvents::EFacebookFriendsFetch, "EFacebookFriendsFetch"},
        {"EFacebookRequestsFetch", &OnlineEvents::EFacebookRequestsFetch, "EFacebookRequestsFetch"},
        {"EServerGuestCreated", &OnlineEvents::EServerGuestCreated, "EServerGuestLogin"},
        {"EServerFacebookLogin", &OnlineEvents::EServerFacebookLogin, "EServerFacebookLogin"},
        {"EServerUserRequestsReceived", &OnlineEvents::EServerUserRequestsReceived, "EServerUserRequestsReceived"},
        {"EServerLifeRequested", &OnlineEvents::EServerLifeRequested, nullptr},
        {"EServerLifeSent", &OnlineEvents::EServerLifeSent, nullptr},
        {"EServerLifeAccepted", &OnlineEvents::EServerLifeAccepted, "EServerLifeAccepted"},
        {"EServerGetHighscores", &OnlineEvents::EServerGetHighscores, "EServerGetHighscores"},
        {"EServerReceivedDailyBonusStatus", &OnlineEvents::EServerReceivedDailyBonusStatus, nullptr},
        {"EServerReceivedDailyBonusReward", &OnlineEvents::EServerReceivedDailyBonusReward, nullptr},
    };
    return cases;
}

class OnlineLists : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        // Drops entries that listeners of earlier tests left behind, so counts start clean.
        for (const ListCase& c : ListCases()) c.event->Raise();
        // The raises just above may themselves have been recorded, so the record is emptied a
        // second time.
        Calls().clear();
    }
    void TearDown() override { Calls().clear(); }

    // Makes a named object with a listener on it. The active flag is set before the component is
    // added, so with false the listener does not start until a test activates the object. The
    // returned pointer is good only while the object lives.
    template <class T> T* Make(const std::string& who, bool active = true) {
        engine::GameObject* object = rig.World().CreateObject(who);
        object->SetActive(active);
        T* listener = object->template AddComponent<T>();
        listener->who = who;
        return listener;
    }

    // Reduces the record to handler names, for tests that care about which handlers ran and in
    // what order but not about the data.
    std::vector<std::string> Handlers() const {
        std::vector<std::string> out;
        for (const Call& c : Calls()) out.push_back(c.handler);
        return out;
    }

    TestRig rig;
};

TEST_F(OnlineLists, EachListReachesItsOwnHandlerAndTheOthersReachNone) {
    Make<RecordingListener>("screen");
    rig.Step();
    for (const ListCase& c : ListCases()) {
        SCOPED_TRACE(c.list);
        // Emptied for each list, so the size check below counts the calls of this one raise.
        // Exactly one call also rules out a list that is bound to two handlers.
        Calls().clear();
        c.event->Raise(engine::Json{{"status", "success"}});
        if (c.handler) {
            ASSERT_EQ(Calls().size(), 1u);
            EXPECT_EQ(Calls()[0].handler, c.handler);
            ASSERT_TRUE(Calls()[0].data.has_value());
            EXPECT_EQ(engine::GetString(engine::Find(Calls()[0].data, "status"), ""), "success");
        } else {
            EXPECT_TRUE(Calls().empty());
        }
    }
}

TEST_F(OnlineLists, AListenerThatOverridesNothingIsBoundToTwelveListsUntilItIsDestroyed) {
    // The lists are shared by the whole process, so the test compares each count with its own
    // starting value instead of with 0 or 1.
    std::vector<size_t> before;
    for (const ListCase& c : ListCases()) before.push_back(c.event->Count());
    engine::GameObject* object = rig.World().CreateObject("popup");
    object->AddComponent<PlainListener>();
    rig.Step();
    for (size_t i = 0; i < ListCases().size(); ++i) {
        const ListCase& c = ListCases()[i];
        SCOPED_TRACE(c.list);
        // A list with a base handler gains one entry and the other four gain none. For example, a
        // list that had 0 entries shows 1 if it is bound and stays at 0 if it is not.
        EXPECT_EQ(c.event->Count(), before[i] + (c.handler ? 1 : 0));
        // The base handlers ignore whatever comes, a link answer without "data" included.
        c.event->Raise(engine::Json{{"status", "disconnected"}});
    }
    rig.World().Destroy(object);
    // Destroy takes effect as the frame runs, so the counts are read after this step.
    rig.Step();
    for (size_t i = 0; i < ListCases().size(); ++i) {
        SCOPED_TRACE(ListCases()[i].list);
        EXPECT_EQ(ListCases()[i].event->Count(), before[i]);
    }
}

TEST_F(OnlineLists, TheMostDerivedOverrideRuns) {
    Make<MostDerivedListener>("map");
    rig.Step();
    OnlineEvents::ESaveDataUpdated.Raise();
    OnlineEvents::ESocketConnected.Raise(engine::Json::object());
    EXPECT_EQ(Handlers(), (std::vector<std::string>{"MostDerived.ESaveDataUpdated", "ESocketConnected"}));
}

TEST_F(OnlineLists, NothingIsBoundBeforeTheStartAndADestroyedListenerIsNeverCalled) {
    RecordingListener* plain = Make<RecordingListener>("plain");
    ForgetfulListener* forgetful = Make<ForgetfulListener>("forgetful");
    // Both objects are active and complete here but have not had a frame yet, so the raise finds
    // no binding.
    OnlineEvents::ESocketConnected.Raise(engine::Json::object());
    EXPECT_TRUE(Calls().empty()) << "bound only from the first frame on";
    rig.Step();
    OnlineEvents::ESocketConnected.Raise(engine::Json::object());
    EXPECT_EQ(Calls().size(), 2u);

    Calls().clear();
    rig.World().Destroy(plain->GetGameObject());
    rig.World().Destroy(forgetful->GetGameObject());
    rig.Step();
    // The forgetful listener skipped the base's clean-up, so this raises every list in the table
    // to show that a leftover entry does not reach the dead object.
    for (const ListCase& c : ListCases()) c.event->Raise(engine::Json::object());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(OnlineLists, AListenerDestroyedBeforeItsFirstFrameNeitherBindsNorDisturbsOthers) {
    RecordingListener* kept = Make<RecordingListener>("kept");
    rig.Step();
    RecordingListener* brief = Make<RecordingListener>("brief");
    // Read after "kept" has started and before "brief" could, so an equal count later means that
    // "brief" added nothing and that its destruction took nothing away from "kept".
    const size_t bound = OnlineEvents::EServerGuestCreated.Count();
    rig.World().Destroy(brief->GetGameObject());
    rig.Step();
    EXPECT_EQ(OnlineEvents::EServerGuestCreated.Count(), bound);
    OnlineEvents::EServerGuestCreated.Raise(engine::Json::object());
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].who, kept->who);
}

TEST_F(OnlineLists, AnOwnStartBindsOnlyWhenItCallsTheBase) {
    StartingListener* starting = Make<StartingListener>("starting");
    Make<UnboundListener>("unbound");
    rig.Step();
    EXPECT_TRUE(starting->ownStartRan);
    // Both listeners override this handler, so a single call shows that one of them is not bound.
    OnlineEvents::EServerGetHighscores.Raise(engine::Json{{"levelNumber", 3}});
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].who, "starting");
}

TEST_F(OnlineLists, ADisconnectCarriesNoValueWhichIsNotANull) {
    Make<RecordingListener>("screen");
    rig.Step();
    OnlineEvents::ESocketDisconnected.Raise();
    // The explicit Json makes this a present value that is null, whereas the raise above passes no
    // value at all.
    OnlineEvents::ESocketDisconnected.Raise(engine::Json(nullptr));
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_FALSE(Calls()[0].data.has_value());
    ASSERT_TRUE(Calls()[1].data.has_value());
    EXPECT_TRUE(Calls()[1].data->is_null());
}

TEST_F(OnlineLists, ListenersAreCalledInTheOrderTheyStarted) {
    // Made first but shown later, so it starts second.
    RecordingListener* late = Make<RecordingListener>("popup", false);
    Make<RecordingListener>("map");
    rig.Step();
    // The popup gets its start in the frame after this, one frame behind the map, although it was
    // created first. Creation order would give the opposite result.
    late->GetGameObject()->SetActive(true);
    rig.Step();
    OnlineEvents::EServerLifeAccepted.Raise(engine::Json::object());
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].who, "map");
    EXPECT_EQ(Calls()[1].who, "popup");
}

TEST_F(OnlineLists, AHandlerAddedDuringARaiseIsFirstCalledOnTheNext) {
    int added = 0;
    // 0 stands for "not added yet", which relies on Add not handing out 0 as a token.
    engine::NoticeToken inner = 0;
    const engine::NoticeToken outer = OnlineEvents::EFacebookSDKLogin.Add([&](const engine::MaybeJson&) {
        // The guard keeps the second raise from adding another handler. The first raise adds the
        // inner one and leaves added at 0, and the second raise calls it once and makes it 1.
        if (inner == 0) inner = OnlineEvents::EFacebookSDKLogin.Add([&](const engine::MaybeJson&) { ++added; });
    });
    OnlineEvents::EFacebookSDKLogin.Raise(engine::Json{{"status", "failed"}});
    EXPECT_EQ(added, 0);
    OnlineEvents::EFacebookSDKLogin.Raise(engine::Json{{"status", "success"}});
    EXPECT_EQ(added, 1);
    // Both handlers refer to locals of this test, so they have to leave the static list before it
    // ends.
    EXPECT_TRUE(OnlineEvents::EFacebookSDKLogin.Remove(outer));
    EXPECT_TRUE(OnlineEvents::EFacebookSDKLogin.Remove(inner));
    EXPECT_FALSE(OnlineEvents::EFacebookSDKLogin.Remove(inner)) << "removing twice finds nothing";
}

TEST_F(OnlineLists, TheImageListPassesValueAndPicture) {
    std::string id;
    int width = 0, height = 0;
    const engine::NoticeToken token =
        OnlineEvents::EFacebookImageFetched.Add([&](const engine::MaybeJson& data, const engine::Image& picture) {
            id = engine::GetString(engine::Find(data, "fbID"), "");
            width = picture.Width();
            height = picture.Height();
        });
    // Width and height differ, so swapped values would be noticed.
    OnlineEvents::EFacebookImageFetched.Raise(engine::Json{{"status", "success"}, {"fbID", "42"}},
                                              engine::Image(3, 2));
    EXPECT_EQ(id, "42");
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    OnlineEvents::EFacebookImageFetched.Remove(token);
}

// A process that makes world after world (the tests, the playtest) and never quits one: each
// world's listeners, a persistent one among them, leave the lists with their world.
TEST(OnlineListsOfWorlds, AWorldDestroyedWithoutQuittingLeavesNoListenerBound) {
    for (const ListCase& c : ListCases()) c.event->Raise();  // entries of earlier tests' objects go
    std::vector<size_t> before;
    for (const ListCase& c : ListCases()) before.push_back(c.event->Count());
    const size_t saves = OnlineEvents::ESaveDataUpdated.Count();
    for (int run = 0; run < 3; ++run) {
        // Held by pointer so that the world can be destroyed in the middle of the loop body.
        auto rig = std::make_unique<TestRig>();
        engine::World& world = rig->World();
        world.CreateObject("screen")->AddComponent<PlainListener>();
        engine::GameObject* kept = world.CreateObject("service");
        kept->AddComponent<PlainListener>();
        // Moves this listener out of the scene's lifetime, so both kinds of object are covered:
        // one that belongs to a scene and one that is persistent.
        world.DontDestroyOnLoad(kept);
        rig->Step();
        ASSERT_EQ(OnlineEvents::ESaveDataUpdated.Count(), saves + 2) << "both listeners bound";
        // No list is raised between this and the counts below. The entries must therefore be gone
        // through the world's destruction itself and not through the pruning that a raise does.
        rig.reset();
        for (size_t i = 0; i < ListCases().size(); ++i)
            EXPECT_EQ(ListCases()[i].event->Count(), before[i]) << ListCases()[i].list << " after world " << run;
    }
}

}  // namespace
