// The server link's costs on loopback, against the raw peer (tests/peers/raw-peer.js), which
// answers every event with its acknowledgement at once:
// - request round trips per second with 1 and 32 in flight, through the component, its I/O
//   thread and the main-thread queue, against a bare synchronous Beast client sending the same
//   frames to the same peer (goals: half the reference with one in flight; 5,000 a second with 32);
// - the main thread's cost per delivered reply, 1,000 queued acknowledgements each with a 5 s
//   time-out routine, against 1,000 plain function calls (goal: under 10 us a reply, and no JSON
//   parse on the main thread); the same through the game's server link, whose requests each hold
//   a pending-map entry and a time-out routine.

#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/net/SocketIOComponent.h"
#include "engine/net/SocketIOPacket.h"
#include "game/frame/GameSettings.h"
#include "game/net/ServerCommunicator.h"
#include "game/social/Analytics.h"
#include "tests/support/NodePeer.h"
#include "tests/support/TestRig.h"

namespace {

using namespace std::chrono_literals;
using testing_support::NodePeer;

constexpr int kBatch = 512;  // round trips per timed iteration
const engine::Json kPayload = {{"id", "guest-1"}, {"levelNumber", 12}};

// One raw peer for the whole run, without records or pings.
NodePeer& Peer() {
    static NodePeer peer("raw-peer.js", {"--quiet", "--ping-interval", "600000", "--ping-timeout", "600000"});
    return peer;
}

// A rig with a connected socket; null (with the reason set on the state) when it could not connect.
struct Connected {
    testing_support::TestRig rig;
    engine::SocketIOComponent* socket = nullptr;

    bool Connect(benchmark::State& state) {
        if (!Peer().Ready()) {
            state.SkipWithError(("no peer: " + Peer().Failure()).c_str());
            return false;
        }
        socket = rig.World().CreateObject("Socket")->AddComponent<engine::SocketIOComponent>();
        socket->SetUrl(Peer().Url());
        socket->Initialise();
        socket->Connect();
        // Frames unpaced: the benchmark measures the machinery, not the frame rate.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!socket->IsConnected() && std::chrono::steady_clock::now() < deadline) {
            rig.Step();
            std::this_thread::sleep_for(1ms);
        }
        if (!socket->IsConnected()) state.SkipWithError("the socket did not connect");
        return socket->IsConnected();
    }
};

void BM_RoundTripsThroughTheComponent(benchmark::State& state) {
    Connected c;
    if (!c.Connect(state)) return;
    const int inFlight = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int sent = 0;
        int answered = 0;
        std::function<void()> send = [&] {
            ++sent;
            c.socket->Emit("echo", kPayload, [&](const engine::Json&) {
                ++answered;
                if (sent < kBatch) send();
            });
        };
        for (int i = 0; i < inFlight; ++i) send();
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (answered < kBatch && std::chrono::steady_clock::now() < deadline) c.rig.World().Frame(1.0f / 60);
        if (answered < kBatch) {
            state.SkipWithError("answers stopped coming");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RoundTripsThroughTheComponent)->Arg(1)->Arg(32)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reference: a blocking Beast WebSocket on the caller's thread, the same handshake and frames, no
// parsing of the answers.
void BM_RoundTripsBareBeastReference(benchmark::State& state) {
    namespace beast = boost::beast;
    namespace websocket = beast::websocket;
    using tcp = boost::asio::ip::tcp;
    if (!Peer().Ready()) {
        state.SkipWithError(("no peer: " + Peer().Failure()).c_str());
        return;
    }
    boost::asio::io_context ioc;
    websocket::stream<tcp::socket> ws(ioc);
    beast::flat_buffer buffer;
    try {
        ws.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(Peer().Port())));
        ws.next_layer().set_option(tcp::no_delay(true));
        ws.handshake("127.0.0.1:" + std::to_string(Peer().Port()), "/socket.io/?EIO=4&transport=websocket");
        ws.text(true);
        ws.read(buffer);  // the open packet
        buffer.consume(buffer.size());
        ws.write(boost::asio::buffer(std::string("40")));
        ws.read(buffer);  // the namespace reply
        buffer.consume(buffer.size());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const int inFlight = static_cast<int>(state.range(0));
    uint64_t id = 0;
    const auto send = [&] { ws.write(boost::asio::buffer(engine::BuildEventFrame("echo", &kPayload, id++))); };
    for (auto _ : state) {
        int sent = 0;
        for (; sent < inFlight; ++sent) send();
        for (int answered = 0; answered < kBatch; ++answered) {
            ws.read(buffer);
            buffer.consume(buffer.size());
            if (sent < kBatch) {
                send();
                ++sent;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    beast::error_code ignored;
    ws.close(websocket::close_code::normal, ignored);
}
BENCHMARK(BM_RoundTripsBareBeastReference)->Arg(1)->Arg(32)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int kQueued = 1000;

// Holds each request's time-out routine, as the game's server link does.
struct TimeOuts : engine::Component {
    int fired = 0;
    engine::Routine Wait(float seconds) {
        co_await engine::Seconds(seconds);
        ++fired;
    }
};

// Each iteration times the one frame that hands kQueued replies over: `send` asks for them and
// the wait until all are queued for the main thread is not timed; `delivered` tells whether every
// reply reached its handler. Counts the JSON parses on the main thread (there must be none).
void TimeReplyFrames(benchmark::State& state, testing_support::TestRig& rig, const std::function<void()>& send,
                     const std::function<bool()>& delivered) {
    uint64_t parses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        send();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (rig.World().PendingJobCount() < kQueued && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100us);
        const uint64_t before = engine::ParseJsonCallsOnThisThread();
        state.ResumeTiming();
        rig.World().Frame(1.0f / 60);
        state.PauseTiming();
        parses += engine::ParseJsonCallsOnThisThread() - before;
        if (!delivered()) {
            state.SkipWithError("not every reply was queued in time");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kQueued);
    state.counters["mainThreadParses"] = static_cast<double>(parses);
    if (parses != 0) state.SkipWithError("JSON was parsed on the main thread");
}

// The main-thread frame that runs 1,000 queued acknowledgements: each finds its handler, which
// stops its time-out routine. Measured per reply; the emits and the wait for the answers to be
// queued are not timed.
void BM_MainThreadCostPerQueuedReply(benchmark::State& state) {
    Connected c;
    if (!c.Connect(state)) return;
    auto* timeOuts = c.rig.World().CreateObject("TimeOuts")->AddComponent<TimeOuts>();
    std::vector<engine::RoutineHandle> routines(kQueued);
    int delivered = 0;
    TimeReplyFrames(
        state, c.rig,
        [&] {
            delivered = 0;
            for (int i = 0; i < kQueued; ++i) {
                routines[static_cast<size_t>(i)] = timeOuts->StartRoutine(timeOuts->Wait(5.0f));
                c.socket->Emit("echo", kPayload, [&, i](const engine::Json&) {
                    routines[static_cast<size_t>(i)].Stop();
                    ++delivered;
                });
            }
        },
        [&] { return delivered == kQueued && timeOuts->fired == 0; });
}
BENCHMARK(BM_MainThreadCostPerQueuedReply)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same frame when the requests went through the game's server link (sendSocketEvent): each
// reply finds its request's entry, stops its time-out routine and calls back.
void BM_MainThreadCostPerQueuedReplyThroughTheServerLink(benchmark::State& state) {
    if (!Peer().Ready()) {
        state.SkipWithError(("no peer: " + Peer().Failure()).c_str());
        return;
    }
    testing_support::TestRig rig;
    Vorrendal::ServerCommunicator* link = Vorrendal::ServerCommunicator::Instance();
    {
        // The raw peer speaks plain ws, which only the development entry may use.
        struct DevelopmentEntry {
            bool before = Vorrendal::Analytics::enableAnalytics;
            DevelopmentEntry() { Vorrendal::Analytics::enableAnalytics = false; }
            ~DevelopmentEntry() { Vorrendal::Analytics::enableAnalytics = before; }
        } development;
        Vorrendal::GameSettings::Current().gameServer.development = {"ws", "127.0.0.1", Peer().Port()};
        link->setSocket(
            rig.World().CreateObject("SocketIO", link->GetGameObject())->AddComponent<engine::SocketIOComponent>());
    }
    // Connected, and the login it sends on connecting answered.
    const auto connectBy = std::chrono::steady_clock::now() + 10s;
    while (!(link->IsConnected() && link->dictTimeoutRoutines.empty()) && std::chrono::steady_clock::now() < connectBy) {
        rig.Step();
        std::this_thread::sleep_for(1ms);
    }
    if (!link->IsConnected()) {
        state.SkipWithError("the server link did not connect");
        return;
    }
    int delivered = 0;
    TimeReplyFrames(
        state, rig,
        [&] {
            delivered = 0;
            for (int i = 0; i < kQueued; ++i)
                link->sendSocketEvent("echo", kPayload, [&delivered](const engine::Json&) { ++delivered; });
        },
        [&] { return delivered == kQueued && link->dictTimeoutRoutines.empty(); });
}
BENCHMARK(BM_MainThreadCostPerQueuedReplyThroughTheServerLink)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Reference: 1,000 plain calls of handlers of the same type with the same argument.
void BM_PlainCallsReference(benchmark::State& state) {
    int delivered = 0;
    std::vector<std::function<void(const engine::Json&)>> handlers;
    for (int i = 0; i < kQueued; ++i) handlers.emplace_back([&delivered](const engine::Json&) { ++delivered; });
    const engine::Json args = engine::Json::array({kPayload});
    for (auto _ : state) {
        for (const auto& h : handlers) h(args);
        benchmark::DoNotOptimize(delivered);
    }
    state.SetItemsProcessed(state.iterations() * kQueued);
}
BENCHMARK(BM_PlainCallsReference)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
