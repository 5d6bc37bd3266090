#pragma once
// Shared by the client tests: a SocketIOComponent on a headless rig, every notice it raised with
// the real time it arrived and the state it found, and helpers that pump paced frames while the
// peers live on the real clock.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/SocketIOComponent.h"
#include "tests/support/NodePeer.h"
#include "tests/support/TestRig.h"

namespace net_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Noted {
    engine::SocketIONotice notice;
    Clock::time_point at;
    bool connected = false;  // as the handler found it
    std::string id;
};

// Threads of this process now.
int ThreadCount();

class SocketTest : public ::testing::Test {
protected:
    SocketTest();

    // A new socket object, its notices recorded.
    void MakeSocket();

    // Sets the socket up as the game does and connects.
    void Start(const std::string& url, int reconnectDelayMs = 100, int connectTimeoutMs = 5000,
               const std::string& caFile = "");

    int Count(const std::string& notice) const;
    std::vector<Noted> Of(const std::string& notice) const;
    // The names in the order raised ("open", "close", ...).
    std::vector<std::string> Names() const;

    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds cap = 15s) {
        return rig.PumpUntil(done, cap);
    }
    bool WaitFor(const std::string& notice, int count = 1, std::chrono::milliseconds cap = 15s) {
        return PumpUntil([&] { return Count(notice) >= count; }, cap);
    }
    // Emits with an acknowledgement and pumps until it comes; nothing when it did not.
    std::optional<engine::Json> Request(const std::string& event, const engine::MaybeJson& data,
                                        std::chrono::milliseconds cap = 10s);
    // Destroys the socket's object and returns how long the frame that did it took.
    std::chrono::milliseconds DestroySocket();

    testing_support::TestRig rig;
    engine::GameObject* object = nullptr;
    engine::SocketIOComponent* socket = nullptr;
    std::vector<Noted> notices;
};

// A peer from tests/peers, started for one test.
std::unique_ptr<testing_support::NodePeer> StartPeer(const std::string& script, std::vector<std::string> args);

// The ack id of an emit frame "42<id>[...]" as the raw peer recorded it.
std::optional<uint64_t> AckIdOf(const std::string& frame);

}  // namespace net_test
