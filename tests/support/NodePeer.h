#pragma once
// A Node.js peer from tests/peers for one test: started with an argument list (no shell), its
// ready line {"port":P,"ca":"<file>"} awaited for a capped time, commands sent as JSON lines on
// its standard input, and every JSON line it prints kept as a record with its arrival time.
// Teardown closes its input, then kills that child's pid if it has not ended.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/Json.h"

namespace testing_support {

class NodePeer {
public:
    using Clock = std::chrono::steady_clock;
    using Match = std::function<bool(const engine::Json&)>;

    struct Record {
        engine::Json json;
        Clock::time_point at;
    };

    // script: a file of tests/peers ("game-peer.js").
    explicit NodePeer(const std::string& script, std::vector<std::string> args = {},
                      std::chrono::milliseconds readyCap = std::chrono::seconds(30));
    ~NodePeer();
    NodePeer(const NodePeer&) = delete;
    NodePeer& operator=(const NodePeer&) = delete;

    // Started and its ready line read; else Failure() says why.
    bool Ready() const { return port_ > 0; }
    const std::string& Failure() const { return failure_; }
    int Port() const { return port_; }
    // The test authority's certificate file ("" for a plain peer).
    const std::string& CaFile() const { return ca_; }
    // "ws://127.0.0.1:P/socket.io/?EIO=4&transport=websocket", or its wss form with the host.
    std::string Url(bool secure = false, const std::string& host = "127.0.0.1") const;

    // Sends the command and waits (capped) for the peer to report it done.
    bool Command(engine::Json command, std::chrono::milliseconds cap = std::chrono::seconds(10));

    // The records so far (the ready line not among them).
    std::vector<Record> Records() const;
    size_t Count(const Match& match) const;
    // The first record from index `from` on that matches, waiting up to the cap.
    std::optional<Record> WaitFor(const Match& match, std::chrono::milliseconds cap, size_t from = 0) const;
    // Until `count` records match, up to the cap.
    bool WaitForCount(const Match& match, size_t count, std::chrono::milliseconds cap) const;
    size_t Size() const;

    // Matches records of a "type" ("connection", "event", ...); with a name, events of that name.
    static Match Type(std::string type);
    static Match Event(std::string name);

private:
    void ReadLines();
    void Stop();

    pid_t pid_ = -1;
    bool reaped_ = false;
    int input_ = -1;   // our end of its standard input
    int output_ = -1;  // our end of its standard output
    int port_ = 0;
    std::string ca_;
    std::string failure_;
    int seq_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Record> records_;
    bool readyLine_ = false;
    bool ended_ = false;
    bool stopping_ = false;
    std::thread reader_;
};

}  // namespace testing_support
