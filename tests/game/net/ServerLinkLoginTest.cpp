// The login the server link sends after every opened connection and every return from the
// background, read from the real game peer's records, and the notices of a connection that goes
// away and comes back.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/data/PPSocialData.h"
#include "game/frame/OnlineEvents.h"
#include "tests/game/net/LinkFixture.h"

using namespace link_test;
using namespace Vorrendal;

// A plain TEST, because each case needs a fresh LinkRun while all share one peer. The peer's
// records therefore pile up over the cases and are told apart by connection id.
TEST(LinkLogin, TheChoiceOnConnectTestsTheSocialLoginFirstAndOnReturnTheGuestId) {
    auto peer = PeerLink::StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    // No guest is made for the player who has neither, so the return finds none either.
    ASSERT_TRUE(peer->Command({{"cmd", "mode"}, {"event", "createGuest"}, {"mode", "failed"}}));
    struct Case {
        const char* what;
        bool social;
        bool guest;
        std::vector<std::string> onConnect;
        std::vector<std::string> onReturn;
    };
    // The second row shows the difference: with both ids stored, opening sends loginFacebook but
    // returning sends loginGuest. The other rows with an id send the same login both times.
    const Case cases[] = {
        {"a guest", false, true, {"loginGuest"}, {"loginGuest"}},
        {"a social player with a guest id", true, true, {"loginFacebook"}, {"loginGuest"}},
        {"a social player without one", true, false, {"loginFacebook"}, {"loginFacebook"}},
        {"neither", false, false, {"createGuest"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkRun run;  // a new run of the game, with a store of its own
        // The ids go in after the run has made its store and before Connect, since the login is
        // chosen as the connection opens.
        if (c.guest) PPSocialData::setGuestID("guest-1");
        if (c.social) PPSocialData::setFBID("fb-1");
        ASSERT_TRUE(run.Connect(*peer));
        // An empty map means the login or guest creation that asked for an answer has had it, so
        // the return starts from a settled state.
        ASSERT_TRUE(run.PumpUntil([&] { return run.link->dictTimeoutRoutines.empty(); }));
        const std::string connection = run.socket->Id();
        run.rig.PumpFor(200ms);
        EXPECT_EQ(LinkRun::EventNamesOf(*peer, connection), c.onConnect);
        EXPECT_FALSE(run.link->isLoginCompleted) << "only a synchronize or a return completes it";

        run.rig.ClearLogs();
        // To the background and back on the same connection. The peer's list therefore grows
        // rather than restarting: for the second row it becomes loginFacebook, loginGuest.
        run.rig.Pause(true);
        run.rig.Pause(false);
        std::vector<std::string> expected = c.onConnect;
        expected.insert(expected.end(), c.onReturn.begin(), c.onReturn.end());
        run.rig.PumpFor(300ms);
        EXPECT_EQ(LinkRun::EventNamesOf(*peer, connection), expected);
        // A return completes the login only if it found an id to log in with; the player with
        // neither stays incomplete and reports no af_login.
        EXPECT_EQ(run.link->isLoginCompleted, !c.onReturn.empty());
        EXPECT_EQ(run.rig.CountLogs("Analytics: af_login"), c.onReturn.empty() ? 0 : 1);
        EXPECT_EQ(run.socket->Id(), connection) << "the same connection throughout";
    }
}

// A refused loginFacebook leads to synchronize, whose answer sets isLoginCompleted. That flag
// holds back the login on a reopened connection until going to the background clears it.
TEST_F(PeerLink, AfterAnAnsweredSynchronizeAReopeningSendsNoLoginAndAReturnLogsInAgain) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setFBID("fb-1");
    // Set before Connect, because the login leaves as soon as the connection opens.
    ASSERT_TRUE(SetMode(*peer, "loginFacebook", {{"mode", "failed"}}));
    Listener connected(OnlineEvents::ESocketConnected);
    ASSERT_TRUE(Connect(*peer));
    ASSERT_TRUE(PumpUntil([&] { return link->isLoginCompleted; }));
    EXPECT_EQ(EventNamesOf(*peer, socket->Id()), (std::vector<std::string>{"loginFacebook", "synchronize"}));

    // The peer closes the connection but stays reachable, so the link gets back without help from
    // the test.
    ASSERT_TRUE(peer->Command({{"cmd", "disconnect"}}));
    ASSERT_TRUE(PumpUntil([&] { return !link->IsConnected(); }));
    ASSERT_TRUE(PumpUntil([&] { return link->IsConnected(); }, 6s));
    // One raise for the first opening and one for the reopening: the notice comes even when no
    // login is sent.
    EXPECT_EQ(connected.values.size(), 2u);
    const std::string reopened = socket->Id();
    // Proving that nothing was sent needs time for it to arrive, hence the pumping before the look
    // at the records.
    rig.PumpFor(300ms);
    EXPECT_TRUE(EventNamesOf(*peer, reopened).empty()) << "no login on the reopened connection";

    rig.Pause(true);
    // The flag falls on leaving, before the return is handled.
    EXPECT_FALSE(link->isLoginCompleted);
    rig.Pause(false);
    // Index 1 skips the loginFacebook of the first connection, which is record 0.
    ASSERT_TRUE(WaitEvent(*peer, "loginFacebook", 1));
    rig.PumpFor(200ms);
    EXPECT_EQ(EventNamesOf(*peer, reopened), (std::vector<std::string>{"loginFacebook", "synchronize"}));
    EXPECT_TRUE(link->isLoginCompleted);
}

TEST_F(PeerLink, APeerThatGoesAwayAndComesBackOnItsPortIsReconnectedToWithItsNoticesInOrder) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setGuestID("guest-1");
    // Both notices in one list, in the order raised.
    std::vector<std::string> notices;
    // Makes a callback that writes one line per raise: the name, then the value if there is one. A
    // raise with an empty object reads "connected {}", one without a value just "disconnected", so
    // the two kinds stay distinct.
    const auto note = [&notices](const char* name) {
        return [&notices, name](const engine::MaybeJson& value) {
            std::string line = name;
            if (value) {
                line += ' ';
                line += engine::Dump(*value);
            }
            notices.push_back(line);
        };
    };
    // Added before Connect so that the first opening is in the list too.
    const engine::NoticeToken up = OnlineEvents::ESocketConnected.Add(note("connected"));
    const engine::NoticeToken down = OnlineEvents::ESocketDisconnected.Add(note("disconnected"));
    ASSERT_TRUE(Connect(*peer));
    int reopenings = 0;
    // Added after the first opening, so it counts reopenings alone and must end at 1.
    ServerCommunicator::OnConnect.Add([&reopenings] { ++reopenings; });
    const std::string first = socket->Id();
    ASSERT_TRUE(WaitEvent(*peer, "loginGuest"));

    ASSERT_TRUE(peer->Command({{"cmd", "offline"}}));
    // Waiting for the error state, not just for the loss, makes sure a reconnection try has
    // already failed before the peer comes back.
    ASSERT_TRUE(PumpUntil([&] { return link->socketState == ServerCommunicator::EnumSocketState::error; }, 6s));
    rig.PumpFor(2500ms);  // another refused try: nothing new
    ASSERT_TRUE(peer->Command({{"cmd", "online"}}));
    ASSERT_TRUE(PumpUntil([&] { return link->IsConnected(); }, 6s));
    rig.PumpFor(300ms);
    // Both callbacks write to a local list through a reference, so they are taken off before it
    // goes out of scope.
    OnlineEvents::ESocketConnected.Remove(up);
    OnlineEvents::ESocketDisconnected.Remove(down);

    // The loss and the failed reconnection each raise the disconnected notice, first with an empty
    // object and then without a value. Further failed tries add neither a notice nor an error
    // line.
    EXPECT_EQ(notices, (std::vector<std::string>{"connected {}", "disconnected {}", "disconnected", "connected {}"}));
    EXPECT_EQ(rig.CountLogs("Socket Disconnected close"), 1);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Socket Error "), 1);
    EXPECT_EQ(reopenings, 1);
    EXPECT_NE(socket->Id(), first);
    EXPECT_EQ(EventNamesOf(*peer, first), std::vector<std::string>{"loginGuest"});
    EXPECT_EQ(EventNamesOf(*peer, socket->Id()), std::vector<std::string>{"loginGuest"}) << "the login again";
}
