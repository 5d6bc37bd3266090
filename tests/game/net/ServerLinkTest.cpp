// The server link on a scripted socket, for what no real client does or what needs no server:
// the choice and check of the server, an "open" without an id or a second one, the notices one
// frame after the socket's, the pending-request map, the return from the background while the
// connection is not there, the service's template and the status icon.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/data/PPSocialData.h"
#include "game/frame/GameSettings.h"
#include "game/frame/OnlineEvents.h"
#include "game/net/ServerCommunicator.h"
#include "game/net/SocketState.h"
#include "game/social/Analytics.h"
#include "tests/game/net/LinkFixture.h"
#include "tests/support/ServerLinkSupport.h"

using namespace Vorrendal;
using link_test::Answers;
using testing_support::ScriptedSocketIO;
using testing_support::TestRig;

namespace {

// A scripted socket bound to the link by setSocket, not opened.
ScriptedSocketIO* MakeScripted(TestRig& rig) {
    // The scripted socket becomes a child object of the link's own, and setSocket is what checks
    // the chosen server entry, configures the socket and asks it to connect. The settings a test
    // wants must therefore be in place before this is called.
    ServerCommunicator* link = ServerCommunicator::Instance();
    auto* scripted = rig.World().CreateObject("Scripted", link->GetGameObject())->AddComponent<ScriptedSocketIO>();
    link->setSocket(scripted);
    return scripted;
}

// Sets the static analytics flag for one scope and puts the earlier value back on exit. The flag
// is static, so without the restore a value set in one pass or test would carry over into the next
// one.
struct AnalyticsSwitch {
    explicit AnalyticsSwitch(bool on) : before(Analytics::enableAnalytics) { Analytics::enableAnalytics = on; }
    ~AnalyticsSwitch() { Analytics::enableAnalytics = before; }
    bool before;
};

}  // namespace

// Runs the whole binding once per analytics value, with a new rig each time. The two entries
// differ in scheme, host and port, so the resulting address shows which of them was chosen.
TEST(ServerLinkSocket, BindingTakesTheChosenEntryTheCaFileAndTimeOutAndConnectsWithTheFixedDelay) {
    for (const bool analytics : {true, false}) {
        SCOPED_TRACE(analytics ? "analytics on" : "analytics off");
        TestRig rig;
        const AnalyticsSwitch on(analytics);
        GameSettings& settings = GameSettings::Current();
        settings.gameServer.production = {"wss", "game.example.org", 443};
        settings.gameServer.development = {"ws", "localhost", 5001};
        settings.caFile = "/tmp/authority.pem";
        settings.connectTimeoutMs = 2500;
        ScriptedSocketIO* scripted = MakeScripted(rig);
        // The production entry needs both a build that is not a debug one and analytics switched
        // on. In a debug build both passes expect the development address; otherwise the first
        // pass expects wss on port 443 and the second ws on port 5001.
        const bool production = !engine::kDebugBuild && analytics;
        EXPECT_EQ(scripted->Url(), production ? "wss://game.example.org:443/socket.io/?EIO=4&transport=websocket"
                                              : "ws://localhost:5001/socket.io/?EIO=4&transport=websocket");
        EXPECT_EQ(scripted->CaFile(), "/tmp/authority.pem");
        EXPECT_EQ(scripted->ConnectTimeout(), 2500);
        EXPECT_EQ(scripted->ReconnectDelay(), 2000);
        EXPECT_TRUE(scripted->AutoConnect());
        // One setSocket call is enough to initialise and connect, once each; the test calls
        // neither itself.
        EXPECT_EQ(scripted->initialiseCalls, 1);
        EXPECT_EQ(scripted->connectCalls, 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
        EXPECT_EQ(ServerCommunicator::Instance()->socket.Get(), scripted);
    }
}

// Binding and connecting are separate outcomes: a refused entry still leaves the link holding its
// socket, so requests have an answer path, but the socket is neither initialised nor told to
// connect.
TEST(ServerLinkSocket, AnEntryFailingItsCheckIsBoundButConnectsNowhereAndEveryRequestAnswersDisconnected) {
    struct Case {
        const char* what;
        bool analytics;
        GameServerEntry production;
        GameServerEntry development;
        const char* error;
    };
    // The analytics value of a row picks the entry under test. In the first two rows the
    // development entry is a loopback one over ws, which the rules allow, so the error can only
    // come from the production entry. The third row fails on its host, since ws by itself is
    // accepted for loopback, and the last uses wss so that the scheme rule cannot be what stops
    // it.
    const std::vector<Case> cases = {
        {"the shipped production entry", true, {"wss", "", 5000}, {"ws", "127.0.0.1", 5000},
         "Server: no game server configured"},
        {"production over ws", true, {"ws", "127.0.0.1", 5000}, {"ws", "127.0.0.1", 5000},
         "Server: the production game server must use wss"},
        {"development over ws to another host", false, {"wss", "127.0.0.1", 5000}, {"ws", "10.1.2.3", 5000},
         "Server: ws is allowed only to a loopback development host"},
        {"a malformed host", false, {"wss", "127.0.0.1", 5000}, {"wss", "bad host!", 5000}, "is malformed"},
    };
    for (const Case& c : cases) {
        // A debug build always takes the development entry.
        if (engine::kDebugBuild && c.analytics) continue;
        SCOPED_TRACE(c.what);
        TestRig rig;
        const AnalyticsSwitch on(c.analytics);
        GameSettings::Current().gameServer.production = c.production;
        GameSettings::Current().gameServer.development = c.development;
        // With an id stored there is a login that could be sent, which gives the later check for
        // no emits its meaning.
        PPSocialData::setGuestID("guest-1");
        ScriptedSocketIO* scripted = MakeScripted(rig);
        ServerCommunicator* link = ServerCommunicator::Instance();
        // The first count takes errors of any text and the second only the expected one. Both
        // being 1 means that the expected error is the only one logged.
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, c.error), 1);
        EXPECT_EQ(link->socket.Get(), scripted) << "bound all the same";
        EXPECT_EQ(scripted->initialiseCalls + scripted->connectCalls, 0);
        EXPECT_EQ(scripted->Url(), "");

        Answers answers;
        link->sendSocketEvent("getUserRequests", engine::Json::object(), answers.Callback());
        // No frame has been stepped since the send, so the answer was given inside sendSocketEvent
        // and not by a timer.
        ASSERT_EQ(answers.calls.size(), 1u) << "before the call returned";
        EXPECT_EQ(answers.calls[0], engine::Json::parse(R"([{"status":"disconnected"}])"));
        // A return from the background asks nothing of it either.
        rig.Pause(true);
        rig.Pause(false);
        EXPECT_EQ(scripted->connectCalls, 0);
        EXPECT_TRUE(scripted->Emits().empty());
        // Six seconds is more than the 5 s limit on a request. Had the refused request left a
        // timer behind, a second answer would show up here.
        rig.StepSeconds(6);
        EXPECT_EQ(answers.calls.size(), 1u);
        EXPECT_FALSE(link->IsConnected());
    }
}

// The first socket stays with the link for good. The second is turned away before any set-up, so
// it never starts a connection that nobody listens to, and a warning is logged.
TEST(ServerLinkSocket, ASecondBindingIsIgnored) {
    TestRig rig;
    testing_support::PointGameServerAt(5000);
    ScriptedSocketIO* first = MakeScripted(rig);
    ScriptedSocketIO* second = MakeScripted(rig);
    EXPECT_EQ(ServerCommunicator::Instance()->socket.Get(), first);
    EXPECT_EQ(second->initialiseCalls + second->connectCalls, 0);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "bound already"), 1);
}

// Gives each test a bound socket that has not opened yet. The members are built before SetUp runs,
// so both listeners are in place before the binding and miss no notice. The rig is declared first,
// so it is built before the listeners and destroyed after them.
class ScriptedLink : public ::testing::Test {
protected:
    void SetUp() override {
        scripted = testing_support::BindScriptedSocket(rig, false);
        ASSERT_NE(scripted, nullptr);
        link = ServerCommunicator::Instance();
    }
    TestRig rig;
    ScriptedSocketIO* scripted = nullptr;
    ServerCommunicator* link = nullptr;
    link_test::Listener connected_{OnlineEvents::ESocketConnected};
    link_test::Listener disconnected_{OnlineEvents::ESocketDisconnected};
};

TEST_F(ScriptedLink, OnlyTheFirstOpenWithAnIdCountsAndEachNoticeIsHandledAFrameLater) {
    // The transport's "open" before the handshake, without an id: nothing.
    scripted->RaiseOpen();
    // Two frames, because a notice is handled one frame after the socket raises it; with none
    // stepped, the checks below would pass even if this open counted.
    rig.Step(2);
    EXPECT_EQ(link->socketState, ServerCommunicator::EnumSocketState::disconnected);
    EXPECT_TRUE(connected_.values.empty());
    EXPECT_TRUE(scripted->Emits().empty());

    scripted->Open("sid-1");
    EXPECT_FALSE(link->IsConnected()) << "handled on the next frame";
    rig.Step();
    EXPECT_TRUE(link->IsConnected());
    ASSERT_EQ(connected_.values.size(), 1u);
    // Opening and dropping both carry an empty JSON object, while an error carries no value at
    // all, so a listener can tell a drop from an error.
    EXPECT_EQ(connected_.values[0], engine::MaybeJson(engine::Json::object()));
    EXPECT_EQ(rig.CountLogs("Socket connected wss://127.0.0.1:5000/socket.io/?EIO=4&transport=websocket"), 1);
    ASSERT_EQ(scripted->Emits().size(), 1u);
    EXPECT_EQ(scripted->Emits()[0].event, "createGuest") << "no id stored: a guest is made";

    // A second "open" while connected: no second login, no second notice.
    scripted->RaiseOpen();
    rig.Step(2);
    EXPECT_EQ(connected_.values.size(), 1u);
    EXPECT_EQ(scripted->Emits().size(), 1u);

    scripted->Drop("transport close");
    rig.Step();
    EXPECT_EQ(link->socketState, ServerCommunicator::EnumSocketState::disconnected);
    EXPECT_EQ(rig.CountLogs("Socket Disconnected close"), 1);
    ASSERT_EQ(disconnected_.values.size(), 1u);
    EXPECT_EQ(disconnected_.values[0], engine::MaybeJson(engine::Json::object()));

    // Errors while away: the first one counts, the rest of the run change nothing.
    scripted->Fail("connection refused");
    scripted->Fail("connection refused");
    rig.Step();
    EXPECT_EQ(link->socketState, ServerCommunicator::EnumSocketState::error);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Socket Error connection refused"), 1);
    ASSERT_EQ(disconnected_.values.size(), 2u);
    EXPECT_FALSE(disconnected_.values[1].has_value()) << "an error carries no value";

    // The error state is not final: an open with a new id connects the link again and sends a
    // second notice.
    scripted->Open("sid-2");
    rig.Step();
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(connected_.values.size(), 2u);
}

// The handlers run at an opening and the list is then emptied, so a handler that is wanted at
// every opening has to be added again each time. A drop runs none of them.
TEST_F(ScriptedLink, OnConnectRunsOnceAtTheNextOpeningAndHandlersAddedAfterItWaitForTheOneAfter) {
    int early = 0;
    int late = 0;
    ServerCommunicator::OnConnect.Add([&early] { ++early; });
    scripted->Open();
    rig.Step();
    EXPECT_EQ(early, 1);
    ServerCommunicator::OnConnect.Add([&late] { ++late; });
    scripted->Drop();
    rig.Step();
    EXPECT_EQ(late, 0);
    scripted->Open("sid-2");
    rig.Step();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    // The drop and the new open are raised back to back, so this also covers a reconnection with
    // no frame between the two.
    scripted->Drop();
    scripted->Open("sid-3");
    rig.Step(2);
    EXPECT_EQ(late, 1) << "the list was emptied";
}

TEST_F(ScriptedLink, RequestsOfOneMomentGetKeysAMillisecondApartAndEachItsOwnOneAnswer) {
    scripted->Open();
    rig.Step();
    // The emits so far come from the login, so the three requests below sit at first, first + 1
    // and first + 2.
    const size_t first = scripted->Emits().size();
    Answers a, b, c;
    link->sendSocketEvent("getHighScores", engine::Json::object(), a.Callback());
    link->sendSocketEvent("getHighScores", engine::Json::object(), b.Callback());
    link->sendSocketEvent("getHighScores", engine::Json::object(), c.Callback());
    // Pending requests are keyed by time. Three sent in the same moment would share a key and
    // replace one another, leaving fewer than four entries, if the link did not move each key on.
    ASSERT_EQ(link->dictTimeoutRoutines.size(), 4u) << "the guest creation waits too";
    std::vector<int64_t> keys;
    for (const auto& [key, routine] : link->dictTimeoutRoutines) keys.push_back(key);
    // keys[0] belongs to the guest creation, which was sent earlier, so the fixed gap is checked
    // only among the three requests: 1 ms is 10,000 ticks of 100 ns.
    EXPECT_EQ(keys[2] - keys[1], 10'000) << "1 ms in 100 ns ticks";
    EXPECT_EQ(keys[3] - keys[2], 10'000);

    // Answered out of order, each reaches its own callback once; a second answer of the same
    // request finds no handler.
    EXPECT_TRUE(scripted->Answer(first + 2, engine::Json::array({{{"status", "c"}}})));
    EXPECT_TRUE(scripted->Answer(first, engine::Json::array({{{"status", "a"}}})));
    EXPECT_FALSE(scripted->Answer(first, engine::Json::array({{{"status", "again"}}})));
    EXPECT_EQ(a.Status(), "a");
    EXPECT_EQ(c.Status(), "c");
    EXPECT_TRUE(b.calls.empty());

    // The one left times out at 5 s of game time; its late answer is ignored.
    rig.StepSeconds(4.9);
    EXPECT_TRUE(b.calls.empty());
    rig.StepSeconds(0.2);
    ASSERT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0], engine::Json::parse(R"([{"status":"timeout"}])"));
    EXPECT_EQ(rig.CountLogs("Request timedout"), 2) << "b and the unanswered guest creation";
    // The result is true because the socket still holds the handler of b. It is the link that
    // drops the answer, since the time-out already took the request out of its map.
    EXPECT_TRUE(scripted->Answer(first + 1, engine::Json::array({{{"status", "late"}}})));
    EXPECT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(c.calls.size(), 1u);
    EXPECT_TRUE(link->dictTimeoutRoutines.empty());
}

TEST_F(ScriptedLink, ACallbackThatSendsAgainFromItsAnswerOrItsTimeOutKeepsTheMapWhole) {
    scripted->Open();
    rig.Step();
    std::vector<std::string> seen;
    // The lambda refers to itself and to seen by reference, so both must outlive every pending
    // request. It records the status before testing the count, so it sends again after the first
    // and second answers and stops at the third. Each new request enters the map while the link is
    // still finishing the old one.
    std::function<void(const engine::Json&)> again = [&](const engine::Json& answer) {
        seen.push_back(engine::GetString(engine::Find(engine::At(answer, 0), "status"), ""));
        if (seen.size() < 3) link->sendSocketEvent("isPremiumUser", engine::Json::object(), again);
    };
    link->sendSocketEvent("isPremiumUser", engine::Json::object(), again);
    ASSERT_TRUE(scripted->AnswerLast("isPremiumUser", engine::Json::array({{{"status", "success"}}})));
    // The second request runs out at 5 s and the third is sent at that moment, so at 5.2 s the
    // third still has about 4.8 s left.
    rig.StepSeconds(5.2);  // the second times out and sends the third
    ASSERT_EQ(seen, (std::vector<std::string>{"success", "timeout"}));
    scripted->Drop();  // the third's answer is lost with its connection
    // A drop does not settle what is pending: the third request keeps its timer and ends as a
    // timeout, not as disconnected.
    rig.StepSeconds(5.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"success", "timeout", "timeout"}));
    EXPECT_EQ(link->dictTimeoutRoutines.size(), 0u);

    // Offline, the answer comes inside the call, and the re-sent request too.
    seen.clear();
    // The three answers are nested: each send answers before it returns, and that answer sends the
    // next. A callback that resent without a limit would recurse without end here.
    link->sendSocketEvent("isPremiumUser", engine::Json::object(), again);
    EXPECT_EQ(seen, (std::vector<std::string>{"disconnected", "disconnected", "disconnected"}));
    const size_t emits = scripted->Emits().size();
    link->sendSocketEvent("saveData", engine::Json::object(), {});
    EXPECT_EQ(scripted->Emits().size(), emits) << "dropped without a callback";
}

TEST_F(ScriptedLink, AReturnWhileNotConnectedAsksForTheConnectionAndTheLoginFollowsItsOpening) {
    PPSocialData::setGuestID("guest-1");
    // The binding has already asked for a connection, so the count is taken now and the checks
    // below look only at what the returns add.
    const int connects = scripted->connectCalls;
    rig.Pause(true);
    rig.Pause(false);
    EXPECT_EQ(scripted->connectCalls, connects + 1);
    EXPECT_EQ(rig.CountLogs("Application Pause status : True"), 1);
    EXPECT_EQ(rig.CountLogs("Application Pause status : False"), 1);
    // The login event is logged on the return although nothing can be sent yet, and once more when
    // the opening really sends the login, which makes 2 below.
    EXPECT_EQ(rig.CountLogs("Analytics: af_login"), 1);
    EXPECT_TRUE(scripted->Emits().empty());
    EXPECT_FALSE(link->isLoginCompleted);
    scripted->Open();
    rig.Step();
    // A stored guest id leads to loginGuest, where the opening without one sends createGuest.
    ASSERT_EQ(scripted->EmitsOf("loginGuest").size(), 1u);
    EXPECT_EQ(rig.CountLogs("Analytics: af_login"), 2);

    // Neither id stored: the connection is asked for, nothing else.
    PPSocialData::setGuestID("");
    scripted->Drop();
    rig.Step();
    rig.ClearLogs();
    rig.Pause(true);
    rig.Pause(false);
    EXPECT_EQ(scripted->connectCalls, connects + 2);
    EXPECT_EQ(rig.CountLogs("Analytics:"), 0);
}

TEST(ServerLinkTemplate, CarriesTheSocketOnItsFirstChildInactiveUntilTheStartUp) {
    TestRig rig;
    engine::GameObject* root = engine::Templates::Load(ServerCommunicator::kTemplatePath).Instantiate();
    ASSERT_NE(root, nullptr);
    auto* link = root->GetComponent<ServerCommunicator>();
    ASSERT_NE(link, nullptr);
    // Compares addresses: the instance refers to the one shipped configuration and not to a copy
    // of it.
    EXPECT_EQ(link->_gameConfiguration, &GameConfiguration::Shipped());
    ASSERT_EQ(root->ChildCount(), 1);
    engine::GameObject* child = root->GetChild(0);
    EXPECT_EQ(child->Name(), "SocketIO");
    // The inactive child keeps the socket component from starting by itself. The five frames below
    // confirm that instantiating the template neither initialises nor binds it.
    EXPECT_FALSE(child->ActiveSelf());
    auto* socket = child->GetComponent<engine::SocketIOComponent>();
    ASSERT_NE(socket, nullptr);
    EXPECT_FALSE(socket->IsInitialised());
    rig.Step(5);
    EXPECT_FALSE(socket->IsInitialised()) << "nothing connects before the start-up binds it";
    EXPECT_EQ(link->socket.Get(), nullptr);
    EXPECT_EQ(link->socketState, ServerCommunicator::EnumSocketState::disconnected);
    EXPECT_FALSE(link->isLoginCompleted);
}

// The icon reads the link once, when it starts, and picks its sprite from that. Both starting
// states are tried, each followed by the opposite change.
TEST(ServerLinkStatusIcon, ShowsTheStateOfItsStartOnly) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        TestRig rig;
        ScriptedSocketIO* scripted = testing_support::BindScriptedSocket(rig, connected);
        engine::GameObject* object = rig.World().CreateObject("SocketState");
        auto* image = object->AddComponent<engine::ui::Image>();
        auto* icon = object->AddComponent<SocketState>();
        // The image must be set before the first frame, because the icon's start runs in that step
        // and writes the sprite to it.
        icon->UIImage = image;
        rig.Step();
        EXPECT_EQ(icon->serverCommunicator.Get(), ServerCommunicator::Instance());
        EXPECT_EQ(image->Sprite(), connected ? "icon/wifiConnected" : "icon/wifiDisconnected");
        // It does not follow.
        if (connected)
            scripted->Drop();
        else
            scripted->Open();
        // Three frames are more than the one the link needs to handle the change, so the sprite
        // stays as it was even though the link's state has moved on.
        rig.Step(3);
        EXPECT_EQ(image->Sprite(), connected ? "icon/wifiConnected" : "icon/wifiDisconnected");
    }
}
