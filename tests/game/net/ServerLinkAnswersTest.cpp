// Every request with a callback gets exactly one answer, against the real game peer: the
// server's, a time-out after 5 s of game time (a withheld, dropped or lost acknowledgement), or
// "disconnected" before the call returns; never a second one later.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Time.h"
#include "game/net/ServerCommunicator.h"
#include "tests/game/net/LinkFixture.h"

using namespace link_test;
using Vorrendal::ServerCommunicator;

namespace {

// An answer is the acknowledgement's whole argument list, so the link's own two answers are arrays
// holding one status object, the same shape as a server's reply. Comparing the full value also
// catches an extra member or a second item.
const engine::Json kTimeout = engine::Json::parse(R"([{"status":"timeout"}])");
const engine::Json kDisconnected = engine::Json::parse(R"([{"status":"disconnected"}])");
const engine::Json kPayload = {{"id", "guest-1"}};

using LinkAnswers = PeerLink;

}  // namespace

// The cases share one connection and one event name, so each works with counts taken before its
// own request. Game time and real time are kept apart: frames stepped at once bring the time-out
// near, while pumping gives the peer real time to reply.
TEST_F(LinkAnswers, EachRequestGetsOneAnswerAndNoLaterCall) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    ASSERT_TRUE(Connect(*peer));
    struct Case {
        const char* what;
        engine::Json mode;
        engine::Json answer;
        bool timesOut;
    };
    const Case cases[] = {
        {"success", {{"mode", "success"}}, engine::Json::parse(R"([{"status":"success","data":{"status":"available"}}])"),
         false},
        {"failed", {{"mode", "failed"}}, engine::Json::parse(R"([{"status":"failed"}])"), false},
        {"an empty argument list", {{"mode", "malformedEmpty"}}, engine::Json::array(), false},
        {"an item that is no object", {{"mode", "malformedNotObject"}}, engine::Json::array({"not an object"}), false},
        {"dropped", {{"mode", "drop"}}, kTimeout, true},
        {"withheld, released after the time-out", {{"mode", "withhold"}}, kTimeout, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetMode(*peer, "getDailyBonusStatus", c.mode));
        // Taken before the send, because earlier cases left records of the same event; seen + 1 is
        // then this case's own request.
        const size_t seen = EventCount(*peer, "getDailyBonusStatus");
        Answers answers;
        const double sentAt = engine::Time::GameTime();
        link->sendSocketEvent("getDailyBonusStatus", kPayload, answers.Callback());
        // With a connection open, the answer needs a later frame; only the disconnected path below
        // answers inside the call.
        EXPECT_TRUE(answers.calls.empty());
        ASSERT_TRUE(peer->WaitForCount(NodePeer::Event("getDailyBonusStatus"), seen + 1, 5s));
        if (c.timesOut) {
            // Game time, not the real clock: five seconds of frames at once.
            rig.Step(290);
            // 290 frames of 1/60 s are 4.83 s, just short of the 5 s limit. The next step allows
            // 30 more, up to 5.33 s, and the time-out must fall within two frames of the limit.
            EXPECT_TRUE(answers.calls.empty());
            ASSERT_TRUE(rig.StepUntil([&] { return !answers.calls.empty(); }, 30));
            EXPECT_NEAR(answers.at[0] - sentAt, ServerCommunicator::kRequestTimeoutSeconds, 2.0 / 60);
            // Lets go of the acknowledgement held in the withheld case, so that a real late answer
            // is on its way during the pumping below.
            ASSERT_TRUE(peer->Command({{"cmd", "release"}, {"event", "*"}}));
        } else {
            ASSERT_TRUE(PumpUntil([&] { return !answers.calls.empty(); }, 5s));
        }
        // A wrong second answer would arrive in this time; without it the count of one would prove
        // nothing about later calls.
        rig.PumpFor(300ms);
        ASSERT_EQ(answers.calls.size(), 1u);
        EXPECT_EQ(answers.calls[0], c.answer);
        // Both ways of ending a request, reply and time-out, must remove its entry here.
        EXPECT_TRUE(link->dictTimeoutRoutines.empty());
    }
    // The log is not cleared between cases, so this is the total of the loop: the dropped and the
    // withheld request, and none of the four answered ones.
    EXPECT_EQ(rig.CountLogs("Request timedout"), 2);
}

// Two ways of having no connection are tried: no socket at all, and a socket whose tries are
// refused. In both, the callback has run by the next line, with no frame stepped in between.
TEST_F(LinkAnswers, WithoutAConnectionTheAnswerComesBeforeTheCallReturns) {
    // No socket bound yet.
    ASSERT_NE(MakeService(), nullptr);
    Answers unbound;
    link->sendSocketEvent("getDailyBonusStatus", kPayload, unbound.Callback());
    ASSERT_EQ(unbound.calls.size(), 1u);
    EXPECT_EQ(unbound.calls[0], kDisconnected);

    // The server refusing every connection.
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    // Refusal is switched on before the socket is bound, so not even the first try succeeds and
    // Connect runs into its 1.5 s cap.
    ASSERT_TRUE(peer->Command({{"cmd", "refuse"}, {"on", true}}));
    EXPECT_FALSE(Connect(*peer, 1500ms));
    EXPECT_EQ(link->socketState, ServerCommunicator::EnumSocketState::error);
    Answers refused;
    link->sendSocketEvent("getDailyBonusStatus", kPayload, refused.Callback());
    ASSERT_EQ(refused.calls.size(), 1u);
    EXPECT_EQ(refused.calls[0], kDisconnected);
    link->sendSocketEvent("saveData", kPayload, {});  // dropped, silently

    // Six seconds pass the 5 s limit, so a time-out routine started by mistake for one of these
    // requests would have fired and shown up as a second call or a log line.
    rig.StepSeconds(6);
    EXPECT_EQ(unbound.calls.size(), 1u);
    EXPECT_EQ(refused.calls.size(), 1u);
    EXPECT_EQ(peer->Count(NodePeer::Type("event")), 0u);
    EXPECT_EQ(rig.CountLogs("Request timedout"), 0);
}

TEST_F(LinkAnswers, FiftyRequestsInFlightOverAPeerRestartEachTimeOutOnceAndTheirLateAnswersAreIgnored) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    ASSERT_TRUE(Connect(*peer));
    // The guest creation sent at the opening has its own entry; once that is gone, the entries
    // counted below belong to the fifty requests.
    ASSERT_TRUE(PumpUntil([&] { return link->dictTimeoutRoutines.empty(); }));  // the guest made
    ASSERT_TRUE(SetMode(*peer, "getHighScores", {{"mode", "withhold"}}));
    constexpr size_t kInFlight = 50;
    // Sized once and not grown afterwards, so the elements keep their addresses while their
    // callbacks are out.
    std::vector<Answers> answers(kInFlight);
    for (Answers& a : answers) link->sendSocketEvent("getHighScores", kPayload, a.Callback());
    // Entries are per request, not per event name: fifty requests for one event hold fifty
    // entries.
    EXPECT_EQ(link->dictTimeoutRoutines.size(), kInFlight);
    // The connection may be cut only when the peer holds all fifty acknowledgements; otherwise
    // some requests might not have arrived.
    ASSERT_TRUE(peer->WaitForCount(NodePeer::Type("withheld"), kInFlight, 10s));

    ASSERT_TRUE(peer->Command({{"cmd", "offline"}}));
    // The loss must be noticed before the peer returns, or the next wait could be met by the old
    // connection.
    ASSERT_TRUE(PumpUntil([&] { return !link->IsConnected(); }, 5s));
    ASSERT_TRUE(peer->Command({{"cmd", "online"}}));
    ASSERT_TRUE(PumpUntil([&] { return link->IsConnected(); }, 10s));
    // The old connection's acknowledgements will never come: the time-outs answer them.
    rig.Step(310);
    // The 310 frames are 5.17 s, so the limit has passed for all fifty before the peer lets their
    // acknowledgements go.
    ASSERT_TRUE(peer->Command({{"cmd", "release"}, {"event", "getHighScores"}}));
    rig.PumpFor(300ms);
    for (size_t i = 0; i < kInFlight; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(answers[i].calls.size(), 1u);
        EXPECT_EQ(answers[i].calls[0], kTimeout);
    }
    EXPECT_TRUE(link->dictTimeoutRoutines.empty());

    // The new connection answers again.
    ASSERT_TRUE(SetMode(*peer, "getHighScores", {{"mode", "success"}}));
    const engine::Json answer =
        Ask([&](ServerCommunicator::ReplyCallback cb) { link->sendSocketEvent("getHighScores", kPayload, cb); });
    EXPECT_EQ(engine::GetString(engine::Find(engine::At(answer, 0), "status"), ""), "success");
}

// The request is brought to 4.83 s, its acknowledgement is queued without a frame, and then a
// single frame of 1 s takes it to 5.83 s. Reply and time-out are thus due in the same frame, and
// the order of work inside the frame decides.
TEST_F(LinkAnswers, AnAcknowledgementHandedOverInTheFrameItsTimeOutIsDueWinsAndIsTheOnlyAnswer) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    ASSERT_TRUE(Connect(*peer));
    ASSERT_TRUE(SetMode(*peer, "isPremiumUser", {{"mode", "withhold"}}));
    Answers answers;
    link->sendSocketEvent("isPremiumUser", kPayload, answers.Callback());
    ASSERT_TRUE(peer->WaitFor(NodePeer::Type("withheld"), 5s));
    rig.Step(290);  // 4.83 s
    ASSERT_TRUE(answers.calls.empty());
    ASSERT_TRUE(peer->Command({{"cmd", "release"}, {"event", "isPremiumUser"}}));
    // Without a frame, the acknowledgement waits in the main thread's queue.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The deadline uses the real clock because game time stands still here: a pumped frame would
    // run the queued job and spoil the case.
    while (rig.World().PendingJobCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_GT(rig.World().PendingJobCount(), 0u);
    // One long frame: its posted jobs run before its routines, whose time-out is now due too.
    rig.World().Frame(1.0f);
    ASSERT_EQ(answers.calls.size(), 1u);
    EXPECT_EQ(engine::GetString(engine::Find(engine::At(answers.calls[0], 0), "status"), ""), "success");
    // One more second gives a time-out routine that outlived the reply the chance to fire.
    rig.StepSeconds(1);
    EXPECT_EQ(answers.calls.size(), 1u);
    EXPECT_EQ(rig.CountLogs("Request timedout"), 0);
}
