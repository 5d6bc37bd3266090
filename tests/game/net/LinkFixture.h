#pragma once
// Shared by the server link's tests: what one request's callback received, and a fixture that
// makes the service from its template and binds its socket to a real game peer (wss with the
// peer's test authority), pumping paced frames while the peer lives on the real clock.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/net/SocketIOComponent.h"
#include "game/frame/JSONEvent.h"
#include "game/net/ServerCommunicator.h"
#include "tests/support/NodePeer.h"
#include "tests/support/TestRig.h"

namespace link_test {

using namespace std::chrono_literals;
using testing_support::NodePeer;

// Every call one request's callback received, with the game time it came at.
struct Answers {
    std::vector<engine::Json> calls;
    std::vector<double> at;

    Vorrendal::ServerCommunicator::ReplyCallback Callback();
    // Item 0's status of call i ("" when it has none).
    std::string Status(size_t i = 0) const;
};

// The member names of an object, in their order.
std::vector<std::string> MembersOf(const engine::Json& object);

// Every raise of an online list while it lives, with its value (none: raised without one).
class Listener {
public:
    explicit Listener(Vorrendal::JSONEvent& list);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::vector<engine::MaybeJson> values;

private:
    Vorrendal::JSONEvent& list_;
    engine::NoticeToken token_ = 0;
};

// One run of the game whose server link talks to a real peer.
class LinkRun {
public:
    // A game peer over TLS with short pings, started for this test.
    static std::unique_ptr<NodePeer> StartPeer(std::vector<std::string> extra = {});
    // The service made from its template, as the bootstrap makes it.
    Vorrendal::ServerCommunicator* MakeService();
    // The service (made unless it was) and its socket bound to the peer; pumps until the
    // connection opened and its open was handled.
    bool Connect(NodePeer& peer, std::chrono::milliseconds cap = 15s);

    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds cap = 10s) {
        return rig.PumpUntil(done, cap);
    }
    // The first event record of that name from index `from` on.
    std::optional<NodePeer::Record> WaitEvent(NodePeer& peer, const std::string& name, size_t from = 0,
                                              std::chrono::milliseconds cap = 10s);
    // The names of the events the peer recorded from one connection, in order.
    static std::vector<std::string> EventNamesOf(const NodePeer& peer, const std::string& connectionId);
    // Events of that name the peer recorded so far.
    size_t EventCount(NodePeer& peer, const std::string& name) const;
    // The answer mode of one event ("*": all).
    bool SetMode(NodePeer& peer, const std::string& event, engine::Json mode);
    // The request sent and its one answer awaited (pumping).
    engine::Json Ask(const std::function<void(Vorrendal::ServerCommunicator::ReplyCallback)>& send,
                     std::chrono::milliseconds cap = 10s);

    testing_support::TestRig rig;
    Vorrendal::ServerCommunicator* link = nullptr;
    engine::SocketIOComponent* socket = nullptr;
};

class PeerLink : public ::testing::Test, public LinkRun {};

// The payload of an event record, and the member names of the object its raw packet carries.
engine::Json PayloadOf(const NodePeer::Record& record);
std::vector<std::string> RawMembersOf(const NodePeer::Record& record);

}  // namespace link_test
