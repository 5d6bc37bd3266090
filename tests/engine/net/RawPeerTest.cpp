// The client against a peer speaking Engine.IO by hand (tests/peers/raw-peer.js), for what a real
// server never does: no pings, malformed frames, stray acks, oversized messages, silence, refusals.

#include <gmock/gmock.h>

#include "tests/engine/net/SocketFixture.h"

namespace net_test {
namespace {

using testing_support::NodePeer;

// Puts the client before a scripted peer that sends whatever text a test hands it, so protocol
// errors and silences happen on demand. Tests choose a mode or send a frame by command, pump the
// loop, then check notices, pending acks and the log. Frames are told apart by their leading
// digits: 2 is a ping, 3 a pong and 4 a message, in which 40 connects, 41 disconnects, 42 is an
// event and 43 an ack. The fixture's helpers tie an emitted request to the ack id seen on the
// wire, which the tests then answer, repeat or misuse.
std::string TextOf(const engine::Json& record) { return engine::GetString(engine::Find(record, "text"), ""); }

// Builds a matcher that owns its prefix, so it may outlive the caller's string. Records of another
// type are passed over even if they carry text, and a frame without text reads as empty and so
// cannot match "42".
NodePeer::Match FrameStarting(std::string prefix) {
    return [prefix = std::move(prefix)](const engine::Json& r) {
        return engine::GetString(engine::Find(r, "type"), "") == "frame" && TextOf(r).starts_with(prefix);
    };
}

class RawPeer : public SocketTest {
protected:
    // The peer, connected to; false (with a failure) when either did not happen.
    ::testing::AssertionResult Connect(std::vector<std::string> args = {"--ping-interval", "100", "--ping-timeout", "200"},
                                       int reconnectDelayMs = 100) {
        // Assigning here destroys the peer of an earlier call, so a test that connects in a loop
        // gets a fresh one per round.
        peer = StartPeer("raw-peer.js", std::move(args));
        if (!peer->Ready()) return ::testing::AssertionFailure() << peer->Failure();
        Start(peer->Url(), reconnectDelayMs);
        if (!WaitFor("open")) return ::testing::AssertionFailure() << "no open";
        return ::testing::AssertionSuccess();
    }
    // Emits with a handler that counts its calls; the ack id the peer saw.
    uint64_t EmitCounted(const std::string& event, int& calls, engine::Json* args = nullptr) {
        // Taken before the emit, so the wait below looks at newer records; otherwise an earlier
        // event frame would match and give its old id.
        const size_t from = peer->Size();
        // The handler keeps a reference and a pointer to the caller's variables, which therefore
        // have to live as long as the request can still be answered.
        socket->Emit(event, engine::Json{{"n", 1}}, [&calls, args](const engine::Json& a) {
            ++calls;
            if (args) *args = a;
        });
        const auto frame = peer->WaitFor(FrameStarting("42"), 5s, from);
        EXPECT_TRUE(frame);
        // The id stands between 42 and the bracket: 427["held",{"n":1}] gives 7.
        const auto id = frame ? AckIdOf(TextOf(frame->json)) : std::nullopt;
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    // Nothing is added to the text, so callers write the packet digits themselves.
    bool Send(const std::string& text) { return peer->Command({{"cmd", "send"}, {"text", text}}); }

    std::unique_ptr<NodePeer> peer;
};

TEST_F(RawPeer, TheClientAnswersEveryPingAndNeverPingsItself) {
    ASSERT_TRUE(Connect());
    rig.PumpFor(1200ms);
    EXPECT_EQ(peer->Count(NodePeer::Type("ping")), 0u);
    // A frame of just "3" is a pong. About twelve pings fit into 1200 ms, so five is a cautious
    // floor.
    EXPECT_GE(peer->Count([](const engine::Json& r) { return TextOf(r) == "3"; }), 5u);
    EXPECT_EQ(Names(), std::vector<std::string>{"open"});
}

TEST_F(RawPeer, ALinkWithoutPingsClosesAfterIntervalPlusTimeoutWhateverWeWriteAndReopens) {
    // The client should give up after 300 + 300 = 600 ms without hearing from the peer, which is
    // the figure checked below.
    peer = StartPeer("raw-peer.js", {"--ping-interval", "300", "--ping-timeout", "300"});
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    ASSERT_TRUE(peer->Command({{"cmd", "mode"}, {"mode", "noPings"}}));
    Start(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    // Our own writes every frame must not keep a dead link alive.
    ASSERT_TRUE(PumpUntil([&] {
        socket->Emit("busy", engine::Json::object());
        return Count("close") > 0;
    }, 5s));
    const auto open = Of("open")[0];
    const auto close = Of("close")[0];
    EXPECT_EQ(close.notice.data, "ping timeout");
    // The 20 ms allow for when the two notices are delivered; the upper bound of 2100 ms is loose
    // so that a busy machine does not fail the test.
    EXPECT_GE(close.at - open.at, 600ms - 20ms);
    EXPECT_LE(close.at - open.at, 600ms + 1500ms);
    EXPECT_TRUE(WaitFor("open", 2));
    EXPECT_EQ(peer->Count(NodePeer::Type("connection")), 2u);
}

TEST_F(RawPeer, EveryMalformedOrStrayFrameIsSurvivedWithOneWarningPerKind) {
    ASSERT_TRUE(Connect());
    // The peer holds back its own answers, so the request stays pending until one of the frames
    // written here resolves it.
    ASSERT_TRUE(peer->Command({{"cmd", "acks"}, {"mode", "hold"}}));
    int calls = 0;
    engine::Json args;
    const uint64_t id = EmitCounted("held", calls, &args);
    const std::string ack = std::to_string(id);
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const std::vector<std::string> frames = {
        "", "9", "x", "3", "5", "6", "6", "0{}", "2probe", "4", "49", "4x", "42", "42[", "43", "43[1]", "43abc",
        "4318446744073709551616[1]",          // an id past 64 bits
        "43" + ack,                           // its ack without arguments
        "43" + ack + "{\"not\":\"a list\"}",  // nor an argument list
        "43" + ack + "[1",                    // nor JSON
        "43" + ack + deep,                    // deeper than the nesting limit
        "43/admin," + ack + "[\"other namespace\"]",
        "45", "451-[\"e\",{\"_placeholder\":true,\"num\":0}]", "461-" + ack + "[]",
        "42[\"server event\",1]", "421[\"ack request\"]", "42/admin,[\"e\"]",
        "40{\"sid\":\"again\"}",
    };
    // They all go down one connection with one request pending, so state damaged by an early frame
    // would show in the checks after the last.
    for (const std::string& f : frames) ASSERT_TRUE(Send(f)) << f;
    ASSERT_TRUE(peer->Command({{"cmd", "sendBinary"}}));
    rig.PumpFor(300ms);
    EXPECT_EQ(calls, 0);
    // Also covers the repeated connect packet at the end of the list, which must not be announced
    // as a second open.
    EXPECT_EQ(Names(), std::vector<std::string>{"open"});
    EXPECT_TRUE(socket->IsConnected());
    // Two "6" frames were sent, yet one warning is expected: a kind is logged the first time and
    // then passed over quietly.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "ignored a noop packet"), 1);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "ignored a binary frame"), 1);
    // An ack and an event for /admin were both sent and share this single warning. The ack carried
    // the pending id, so ignoring the namespace would have called the handler.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "ignored a packet for another namespace"), 1);
    // The "2probe" ping was answered, and the held request still gets its real answer.
    EXPECT_TRUE(peer->WaitFor([](const engine::Json& r) { return TextOf(r) == "3"; }, 2s));
    ASSERT_TRUE(Send("43" + ack + "[\"ok\"]"));
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }, 5s));
    // The arguments come from the valid ack, which shows that none of the broken ones used up the
    // request.
    EXPECT_EQ(args, engine::Json::array({"ok"}));
    // No frame content reaches the log.
    for (const auto& line : rig.Logs()) EXPECT_THAT(line.text, testing::Not(testing::HasSubstr("server event")));
}

TEST_F(RawPeer, RepeatedAndUnknownAcksCallNothing) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(peer->Command({{"cmd", "acks"}, {"mode", "hold"}}));
    int calls = 0;
    const uint64_t id = EmitCounted("once", calls);
    ASSERT_TRUE(Send("43" + std::to_string(id) + "[1]"));
    // The same id with other arguments: the first ack has to remove the handler, or the count
    // would reach 2.
    ASSERT_TRUE(Send("43" + std::to_string(id) + "[2]"));
    // The offset of 1000 keeps this id clear of those the client has handed out in this test.
    ASSERT_TRUE(Send("43" + std::to_string(id + 1000) + "[3]"));
    rig.PumpFor(400ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(socket->PendingAcks(), 0u);
    EXPECT_TRUE(socket->IsConnected());
}

TEST_F(RawPeer, AClosedConnectionsPendingAcksNeverFireAfterTheReopening) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(peer->Command({{"cmd", "acks"}, {"mode", "hold"}}));
    int calls = 0;
    const uint64_t id = EmitCounted("lost", calls);
    EXPECT_EQ(socket->PendingAcks(), 1u);
    ASSERT_TRUE(peer->Command({{"cmd", "close"}}));
    ASSERT_TRUE(WaitFor("close"));
    // Checked before the reopening, so the handlers are shown to be dropped by the close itself
    // and not by the next handshake.
    EXPECT_EQ(socket->PendingAcks(), 0u);
    ASSERT_TRUE(WaitFor("open", 2));
    // This goes out on the new connection, where the old id has to be unknown.
    ASSERT_TRUE(Send("43" + std::to_string(id) + "[\"stale\"]"));
    rig.PumpFor(400ms);
    EXPECT_EQ(calls, 0);
    // Ids keep rising across connections: a new request never reuses the stale one's.
    int later = 0;
    EXPECT_GT(EmitCounted("later", later), id);
}

TEST_F(RawPeer, AMessageOverOneMegabyteClosesTheConnectionWhichReopens) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(peer->Command({{"cmd", "sendBig"}, {"bytes", 1 << 20}}));  // exactly at the limit
    rig.PumpFor(300ms);
    EXPECT_EQ(Names(), std::vector<std::string>{"open"});
    // One byte more, 1048577, is the smallest size that has to be refused.
    ASSERT_TRUE(peer->Command({{"cmd", "sendBig"}, {"bytes", (1 << 20) + 1}}));
    ASSERT_TRUE(WaitFor("close"));
    EXPECT_EQ(Of("close")[0].notice.data, "transport error");
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Socket.IO: a message over 1048576 bytes; closing the connection"), 1);
    EXPECT_TRUE(WaitFor("open", 2));
}

TEST_F(RawPeer, AnEmitOverTheServersPayloadLimitIsNotSent) {
    // The limit belongs to the server and reaches the client in the open packet, so it is set on
    // the peer.
    ASSERT_TRUE(Connect({"--ping-interval", "100", "--ping-timeout", "200", "--max-payload", "200"}));
    ASSERT_TRUE(peer->Command({{"cmd", "acks"}, {"mode", "hold"}}));
    int calls = 0;
    socket->Emit("big", engine::Json{{"text", std::string(300, 'x')}}, [&calls](const engine::Json&) { ++calls; });
    // The handler is registered as soon as Emit returns, before the frame is found too long; the
    // count falls later.
    EXPECT_EQ(socket->PendingAcks(), 1u);
    int small = 0;
    // A small request after the big one shows that the link still carries traffic. Its ack is
    // held, so it stays pending and accounts for the 1 awaited next.
    EmitCounted("small", small);
    ASSERT_TRUE(PumpUntil([&] { return socket->PendingAcks() == 1; }, 5s));  // the big one's handler is gone
    // The handler is dropped without being called, so a caller hears nothing from a request that
    // was too large to send.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(peer->Count([](const engine::Json& r) { return TextOf(r).find("[\"big\"") != std::string::npos; }), 0u);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "over the server's limit of 200; not sent"), 1);
    EXPECT_TRUE(socket->IsConnected());
}

TEST_F(RawPeer, SilenceAfterTheUpgradeOrTheOpenPacketFailsAtTheConnectTimeout) {
    // The two modes fall silent at different stages, so the time-out has to span the attempt up to
    // the namespace's reply and not just the TCP connection.
    for (const char* mode : {"silentAccept", "silentOpen"}) {
        SCOPED_TRACE(mode);
        notices.clear();
        peer = StartPeer("raw-peer.js", {});
        ASSERT_TRUE(peer->Ready()) << peer->Failure();
        ASSERT_TRUE(peer->Command({{"cmd", "mode"}, {"mode", mode}}));
        // Read before Start, so the measured time includes the whole attempt and cannot come out
        // shorter than the 500 ms set below.
        const Clock::time_point start = Clock::now();
        Start(peer->Url(), 100, 500);
        ASSERT_TRUE(WaitFor("error", 2));
        EXPECT_EQ(Of("error")[0].notice.data, "connect time-out");
        EXPECT_GE(Of("error")[0].at - start, 500ms);
        EXPECT_EQ(Count("open"), 0);
        // A second connection at the peer shows that the second error came from a real new
        // attempt.
        EXPECT_GE(peer->Count(NodePeer::Type("connection")), 2u);
        socket->Close();
    }
}

TEST_F(RawPeer, ANamespaceRefusalIsAnErrorRetriedNoSoonerThanTheDelay) {
    peer = StartPeer("raw-peer.js", {});
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    ASSERT_TRUE(peer->Command({{"cmd", "mode"}, {"mode", "refuse"}}));
    Start(peer->Url(), 2000);
    ASSERT_TRUE(WaitFor("error", 2, 8s));
    EXPECT_EQ(Of("error")[0].notice.data, "namespace refused");
    // The spacing is taken from the peer's connection records, so it measures the attempts
    // themselves rather than the notices about them.
    const auto connections = peer->Records();
    std::vector<Clock::time_point> at;
    for (const auto& r : connections)
        if (engine::GetString(engine::Find(r.json, "type"), "") == "connection") at.push_back(r.at);
    ASSERT_GE(at.size(), 2u);
    EXPECT_GE(at[1] - at[0], 1980ms);
    EXPECT_EQ(Count("open"), 0);
}

TEST_F(RawPeer, BadOpenPacketsFailTheAttempt) {
    peer = StartPeer("raw-peer.js", {});
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    // In order: no sid, an empty sid, a zero interval, a time-out just over ten minutes, a number
    // given as a string, a list instead of an object, text that is no packet, and a message packet
    // where the open packet belongs.
    for (const char* open : {
             R"(0{"pingInterval":100,"pingTimeout":100})",
             R"(0{"sid":"","pingInterval":100,"pingTimeout":100})",
             R"(0{"sid":"a","pingInterval":0,"pingTimeout":100})",
             R"(0{"sid":"a","pingInterval":100,"pingTimeout":600001})",
             R"(0{"sid":"a","pingInterval":"100","pingTimeout":100})",
             R"(0[])",
             R"(hello)",
             R"(40)",
         }) {
        SCOPED_TRACE(open);
        // Stops the previous round's retries and lets them settle before the mode changes; a late
        // error about the old packet could otherwise pass for this round's.
        socket->Close();
        rig.PumpFor(100ms);
        ASSERT_TRUE(peer->Command({{"cmd", "mode"}, {"mode", "customOpen"}, {"open", open}}));
        notices.clear();
        // Start runs in the first round alone. Later rounds reuse the initialised socket, and
        // Connect begins their attempt; right after Start that same call finds one already under
        // way.
        if (!socket->IsInitialised()) Start(peer->Url(), 100, 3000);
        socket->Connect();
        ASSERT_TRUE(WaitFor("error"));
        EXPECT_THAT(Of("error")[0].notice.data, testing::StartsWith("bad open packet ("));
        EXPECT_EQ(Count("open"), 0);
    }
}

TEST_F(RawPeer, TheServersGoodbyesCloseTheConnection) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // 41 is the namespace's disconnect, 1 closes the Engine.IO transport, and 44 is a connect
    // error, which on an open connection counts as a server disconnect.
    for (const Case& c : {Case{"41", "server disconnect"}, Case{"1", "transport close"}, Case{"44{}", "server disconnect"}}) {
        SCOPED_TRACE(c.text);
        // Has to come before Connect, which waits for an open and would otherwise be satisfied by
        // the previous round's.
        notices.clear();
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(Send(c.text));
        ASSERT_TRUE(WaitFor("close"));
        EXPECT_EQ(Of("close")[0].notice.data, c.reason);
        EXPECT_FALSE(socket->IsConnected());
        // The client would go on reconnecting after the goodbye, so it is stopped before the next
        // round replaces the peer.
        socket->Close();
    }
}

}  // namespace
}  // namespace net_test
