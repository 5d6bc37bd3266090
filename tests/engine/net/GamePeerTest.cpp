// The client against the real Socket.IO server (tests/peers/game-peer.js): handshake, heartbeat,
// acknowledgements, refusals, TLS, the peer going away and coming back, and a frame sent at quit.

#include <gmock/gmock.h>

#include "tests/engine/net/SocketFixture.h"

namespace net_test {
namespace {

using testing_support::NodePeer;

// Runs the client socket against a Node peer hosting a Socket.IO server and compares what the two
// ends saw. A test starts the peer, checks Ready before using its Url, calls Start, then waits for
// the notices the fixture collects, while the peer's own records show what reached the server.
// Commands sent to the peer change its behaviour in mid-test, so a command has to go out before
// the step that depends on it. Answers and notices arrive while the loop is pumped, through
// WaitFor, PumpUntil or rig.PumpFor.
const std::vector<std::string> kShortPings = {"--ping-interval", "100", "--ping-timeout", "200"};

using GamePeer = SocketTest;

TEST_F(GamePeer, TheHandshakeGivesTheServersIdInOneOpenAndPingsAreAnswered) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    Start(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    const auto connection = peer->WaitFor(NodePeer::Type("connection"), 5s);
    ASSERT_TRUE(connection);
    // A missing id becomes an empty string, hence the emptiness check: without it two empty ids
    // would compare as equal.
    const std::string id = engine::GetString(engine::Find(connection->json, "id"), "");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(socket->Id(), id);
    // The handler already saw the connection as it is.
    EXPECT_TRUE(Of("open")[0].connected);
    EXPECT_EQ(Of("open")[0].id, id);

    // Many ping windows later: still the one connection, every ping answered.
    rig.PumpFor(1500ms);
    // Comparing the whole list, rather than counting opens, also rules out a close or an error in
    // between.
    EXPECT_EQ(Names(), std::vector<std::string>{"open"});
    EXPECT_TRUE(socket->IsConnected());
    EXPECT_EQ(peer->Count(NodePeer::Type("disconnection")), 0u);
    // At a 100 ms interval, 1500 ms has room for about fifteen pings; asking for five leaves slack
    // for a slow machine.
    EXPECT_GE(peer->Count(NodePeer::Type("pong")), 5u);
}

TEST_F(GamePeer, EachAckReachesItsHandlerOnceAndPlainEmitsAskForNone) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    Start(peer->Url());
    ASSERT_TRUE(WaitFor("open"));

    // The I/O thread parses every frame; the main thread only hands the result over.
    const uint64_t mainThreadParses = engine::ParseJsonCallsOnThisThread();
    int calls = 0;
    engine::Json answer;
    socket->Emit("createGuest", engine::Json{{"deviceID", "d1"}, {"osType", "Others"}}, [&](const engine::Json& args) {
        ++calls;
        answer = args;
    });
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    // Pumps on after the first call, so that a second delivery of the same ack would show in the
    // count.
    rig.PumpFor(300ms);
    EXPECT_EQ(calls, 1);
    // An ack carries a list of arguments, so even a lone reply object is read as element 0.
    ASSERT_TRUE(answer.is_array());
    EXPECT_EQ(engine::GetString(engine::Find(engine::At(answer, 0), "status"), ""), "success");
    EXPECT_EQ(socket->PendingAcks(), 0u);
    // The counter is per thread and was read before the emit, so an unchanged value means the
    // answer was parsed elsewhere.
    EXPECT_EQ(engine::ParseJsonCallsOnThisThread(), mainThreadParses);

    socket->Emit("saveData", engine::Json{{"id", "g1"}, {"goldCoins", 12345678}});
    // No payload at all, which differs from an empty object. The handler does nothing; it is
    // passed because having one is what makes the emit ask for an ack.
    socket->Emit("getForcedAdsConfig", std::nullopt, [](const engine::Json&) {});
    const auto save = peer->WaitFor(NodePeer::Event("saveData"), 5s);
    ASSERT_TRUE(save);
    // The fallback is the opposite of the expected value, so a record without the field fails
    // instead of passing by accident.
    EXPECT_FALSE(engine::GetBool(engine::Find(save->json, "ack"), true));
    // 12345678 is written with seven significant digits as 1.234568E+07, which reads back as
    // 12345680. The exact match also pins the key order and shows that no ack id stands between 42
    // and the bracket.
    EXPECT_EQ(engine::GetString(engine::Find(save->json, "raw"), ""), R"(42["saveData",{"id":"g1","goldCoins":1.234568E+07}])");
    // The server reads the float the game server keeps.
    EXPECT_EQ(engine::Find(engine::Find(save->json, "payload"), "goldCoins")->get<double>(), 12345680.0);
    const auto config = peer->WaitFor(NodePeer::Event("getForcedAdsConfig"), 5s);
    ASSERT_TRUE(config);
    EXPECT_TRUE(engine::GetBool(engine::Find(config->json, "ack"), false));
    EXPECT_FALSE(engine::GetBool(engine::Find(config->json, "hasPayload"), true));
    // Matches just the end, because the digits of an ack id come before the bracket and their
    // value depends on earlier emits. The bracket closing right after the name shows that no null
    // was sent as a payload.
    EXPECT_THAT(engine::GetString(engine::Find(config->json, "raw"), ""), testing::EndsWith(R"(["getForcedAdsConfig"])"));
}

// The peer's answer modes, which the server link's tests set per event.
TEST_F(GamePeer, EachAnswerModeShapesOrHoldsTheAnswer) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    Start(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    struct Case {
        engine::Json mode;
        engine::Json answer;  // null: none comes
    };
    const engine::Json copy = {{"id", "server-guest"}, {"levels", engine::Json::array()}};
    // The answers are whole argument lists: a reply of two values is compared as [1,"two"], an ack
    // without arguments as [], and a normal answer as a list holding one object.
    const Case cases[] = {
        {{{"mode", "success"}}, engine::Json::parse(R"([{"status":"success","data":{"premiumUser":false}}])")},
        {{{"mode", "failed"}}, engine::Json::parse(R"([{"status":"failed"}])")},
        {{{"mode", "failed"}, {"data", copy}}, engine::Json::array({{{"status", "failed"}, {"data", copy}}})},
        {{{"mode", "oldLogin"}, {"data", copy}}, engine::Json::array({{{"status", "oldLogin"}, {"data", copy}}})},
        {{{"mode", "newLogin"}}, engine::Json::parse(R"([{"status":"newLogin","data":{"id":"guest-7"}}])")},
        {{{"mode", "reply"}, {"reply", {1, "two"}}}, engine::Json::array({1, "two"})},
        {{{"mode", "malformedEmpty"}}, engine::Json::array()},
        {{{"mode", "malformedNotObject"}}, engine::Json::array({"not an object"})},
        {{{"mode", "malformedNoStatus"}}, engine::Json::array({engine::Json::object()})},
        {{{"mode", "malformedData"}}, engine::Json::parse(R"([{"status":"success","data":"not an object"}])")},
        {{{"mode", "delay"}, {"ms", 100}, {"then", "failed"}}, engine::Json::parse(R"([{"status":"failed"}])")},
        {{{"mode", "drop"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Dump(c.mode));
        engine::Json command = c.mode;
        command["cmd"] = "mode";
        command["event"] = "isPremiumUser";
        // The mode is stored in the peer per event name, so it has to be set before the request it
        // shapes is emitted.
        ASSERT_TRUE(peer->Command(command));
        // When no answer is due the whole wait is spent, so it is kept to 500 ms; otherwise 5 s is
        // a ceiling that a prompt answer never reaches.
        const auto answer = Request("isPremiumUser", engine::Json{{"id", "guest-7"}}, c.answer.is_null() ? 500ms : 5s);
        if (c.answer.is_null())
            EXPECT_FALSE(answer.has_value());
        else
            EXPECT_EQ(answer.value_or(nullptr), c.answer);
    }

    // Withheld until released, then answered as the mode's "then" says.
    ASSERT_TRUE(peer->Command({{"cmd", "mode"}, {"event", "getUserRequests"}, {"mode", "withhold"}, {"then", "failed"}}));
    // The optional tells "no answer yet" apart from an answer that is itself null.
    std::optional<engine::Json> held;
    socket->Emit("getUserRequests", engine::Json::object(), [&held](const engine::Json& args) { held = args; });
    // Waits until the peer holds the request. Otherwise the quiet 300 ms could just mean a slow
    // trip, and the release might find nothing to let go.
    ASSERT_TRUE(peer->WaitFor(NodePeer::Type("withheld"), 5s));
    rig.PumpFor(300ms);
    EXPECT_FALSE(held.has_value());
    ASSERT_TRUE(peer->Command({{"cmd", "release"}, {"event", "getUserRequests"}}));
    ASSERT_TRUE(PumpUntil([&] { return held.has_value(); }, 5s));
    EXPECT_EQ(*held, engine::Json::parse(R"([{"status":"failed"}])"));
}

TEST_F(GamePeer, AMiddlewareRefusalIsAnErrorRetriedAtTheDelayUntilLetIn) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    // Set before Start, so that the very first attempt is already refused.
    ASSERT_TRUE(peer->Command({{"cmd", "refuse"}, {"on", true}}));
    Start(peer->Url(), 2000);
    // Three errors span two delays of 2000 ms, so at least about 4 s pass; 12 s leaves room for
    // slow attempts.
    ASSERT_TRUE(WaitFor("error", 3, 12s));
    EXPECT_EQ(Count("open"), 0);
    const auto errors = Of("error");
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].notice.data, "namespace refused");
        EXPECT_FALSE(errors[i].connected);
        // One frame of delivery either way is all the slack: the delay itself is never cut.
        if (i > 0) {
            EXPECT_GE(errors[i].at - errors[i - 1].at, 1980ms) << "retry " << i;
        }
    }
    ASSERT_TRUE(peer->Command({{"cmd", "refuse"}, {"on", false}}));
    // Nothing calls Connect here: the retry already under way has to find the refusal lifted, and
    // 5 s covers one more full delay.
    EXPECT_TRUE(WaitFor("open", 1, 5s));
}

TEST_F(GamePeer, WssWorksWithTheTestAuthorityForAnAddressAndForAName) {
    auto peer = StartPeer("game-peer.js", {"--tls", "good", "--ping-interval", "100", "--ping-timeout", "200"});
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    ASSERT_FALSE(peer->CaFile().empty());
    // Certificates list addresses and names separately, so a match for one says nothing about the
    // other.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        // Without this the second round's wait would be met at once by the first round's open.
        notices.clear();
        Start(peer->Url(true, host), 100, 5000, peer->CaFile());
        ASSERT_TRUE(WaitFor("open")) << (notices.empty() ? "" : notices.back().notice.data);
        EXPECT_TRUE(socket->IsConnected());
        // A full request and answer shows that data passes both ways over TLS, beyond the
        // handshake having succeeded.
        EXPECT_TRUE(Request("createGuest", engine::Json::object()).has_value());
    }
}

TEST_F(GamePeer, UntrustedAndWrongHostCertificatesAreRefusedOnEveryTry) {
    struct Case {
        const char* served;
        const char* host;
        bool withAuthority;
        const char* reason;
    };
    // The first row serves the good certificate but withholds the authority; the others supply it,
    // so there the certificate itself is at fault. The wrong-host certificate appears twice
    // because an address and a name are checked separately and fail with different reasons.
    const Case cases[] = {
        {"good", "127.0.0.1", false, "unable to get local issuer certificate"},
        {"self-signed", "127.0.0.1", true, "self-signed certificate"},
        {"wrong-host", "127.0.0.1", true, "IP address mismatch"},
        {"wrong-host", "localhost", true, "hostname mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.served) + " for " + c.host);
        notices.clear();
        auto peer = StartPeer("game-peer.js", {"--tls", c.served});
        ASSERT_TRUE(peer->Ready()) << peer->Failure();
        Start(peer->Url(true, c.host), 100, 5000, c.withAuthority ? peer->CaFile() : "");
        // Waiting for a second error shows that a refused certificate is retried and refused
        // again, not accepted on a later try.
        ASSERT_TRUE(WaitFor("error", 2));
        for (const Noted& e : Of("error")) {
            EXPECT_THAT(e.notice.data, testing::StartsWith("TLS handshake failed (certificate refused: "));
            EXPECT_THAT(e.notice.data, testing::HasSubstr(c.reason));
        }
        EXPECT_EQ(Count("open"), 0);
        // The refusal comes during the TLS handshake, before a Socket.IO connection could exist
        // for the peer to record.
        EXPECT_EQ(peer->Count(NodePeer::Type("connection")), 0u);
        // Ends the retrying before this round's peer goes out of scope.
        socket->Close();
    }
}

TEST_F(GamePeer, ThePeerGoingOfflineClosesAndItsReturnReopensOnTheSamePort) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    Start(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    // Taken now because the id is cleared on close, and the reopened connection has to be shown to
    // have a different one.
    const std::string firstId = socket->Id();
    ASSERT_TRUE(peer->Command({{"cmd", "offline"}}));
    ASSERT_TRUE(WaitFor("close"));
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_EQ(socket->Id(), "");
    ASSERT_TRUE(WaitFor("error", 2));  // refused while it is away, tried again and again
    ASSERT_TRUE(peer->Command({{"cmd", "online"}}));
    ASSERT_TRUE(WaitFor("open", 2));
    EXPECT_TRUE(socket->IsConnected());
    EXPECT_NE(socket->Id(), firstId);
    const std::vector<std::string> names = Names();
    // The shortest possible history is open, close, error, error, open, which is five; slower
    // returns add more errors in the middle.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names.front(), "open");
    EXPECT_EQ(names[1], "close");
    EXPECT_EQ(names.back(), "open");
    // Skips the first two names and the last, checked above, so a second close or a premature open
    // in between would fail here.
    for (size_t i = 2; i + 1 < names.size(); ++i) EXPECT_EQ(names[i], "error");
    EXPECT_EQ(Of("close")[0].notice.data, "transport close");
}

TEST_F(GamePeer, AConnectDuringTheWaitBeforeARetryStartsAtOnce) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    ASSERT_TRUE(peer->Command({{"cmd", "offline"}}));
    // A minute is longer than all the waits below together, so an open within the test can come
    // from the explicit Connect alone.
    Start(peer->Url(), 60000);
    ASSERT_TRUE(WaitFor("error"));
    ASSERT_TRUE(peer->Command({{"cmd", "online"}}));
    rig.PumpFor(300ms);
    EXPECT_EQ(Count("open"), 0);  // still waiting out its minute
    socket->Connect();
    EXPECT_TRUE(WaitFor("open", 1, 3s));
}

TEST_F(GamePeer, AServerDisconnectClosesAndReconnects) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    Start(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    ASSERT_TRUE(peer->Command({{"cmd", "disconnect"}}));
    ASSERT_TRUE(WaitFor("close"));
    EXPECT_EQ(Of("close")[0].notice.data, "server disconnect");
    // The client reopens by itself even though the server ended the connection on purpose; no
    // Connect is called.
    EXPECT_TRUE(WaitFor("open", 2));
}

TEST_F(GamePeer, CloseStopsReconnectingUntilTheNextConnect) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    Start(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    socket->Close();
    ASSERT_TRUE(WaitFor("close"));
    EXPECT_EQ(Of("close")[0].notice.data, "client close");
    // Checked at the peer as well, since the local notice alone would not show that the server
    // learned of the close.
    EXPECT_TRUE(peer->WaitFor(NodePeer::Type("disconnection"), 5s));
    rig.PumpFor(800ms);  // many reconnection delays
    EXPECT_EQ(Count("open"), 1);
    socket->Connect();
    socket->Connect();  // a second one while connecting does nothing
    ASSERT_TRUE(WaitFor("open", 2));
    rig.PumpFor(300ms);
    EXPECT_EQ(Count("open"), 2);
    // Counted at the peer too, because a surplus connection might open there without raising a
    // second notice here.
    EXPECT_EQ(peer->Count(NodePeer::Type("connection")), 2u);
}

TEST_F(GamePeer, AFrameEmittedAsTheGameQuitsStillLeaves) {
    auto peer = StartPeer("game-peer.js", kShortPings);
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    Start(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    // Nothing pumps between this emit and the quit, so the shutdown itself has to get the frame
    // out.
    socket->Emit("saveData", engine::Json{{"id", "g1"}, {"lives", 4}});
    rig.QuitAndStep();
    const auto save = peer->WaitFor(NodePeer::Event("saveData"), 5s);
    ASSERT_TRUE(save);
    EXPECT_EQ(engine::GetInt(engine::Find(engine::Find(save->json, "payload"), "lives"), 0), 4);
    // It said goodbye rather than dropping the line.
    const auto gone = peer->WaitFor(NodePeer::Type("disconnection"), 5s);
    ASSERT_TRUE(gone);
    // A Socket.IO server gives this reason when the client sends a disconnect packet; a connection
    // merely cut is reported as a transport close.
    EXPECT_EQ(engine::GetString(engine::Find(gone->json, "reason"), ""), "client namespace disconnect");
}

}  // namespace
}  // namespace net_test
