#pragma once
// `engine::SocketIOClient`: a Socket.IO v5 client (Engine.IO v4 over one WebSocket, ws or wss)
// with an I/O thread of its own.
//
// The I/O thread owns the socket, the timers and the write queue (one write outstanding) and
// parses every frame. It answers the server's pings at once and never pings itself; a link with
// no server ping within pingInterval + pingTimeout is closed as dead. After any close or failed
// attempt it tries again after the reconnection delay, without limit, until Close().
//
// What happens is handed to the sink, on the I/O thread and in order: "open" once per connection
// (after the namespace reply, with the socket id), "close" for an open connection that ended,
// "error" for an attempt that never opened, each acknowledgement of an emit, and the ack ids
// that will never be answered (their connection closed, or the emit met no connection).
//
// Every public call is made from the one thread that owns the client (the main thread).
// Destruction flushes queued frames for at most 500 ms, says goodbye ("41" and a close frame),
// closes hard if the peer stays silent and joins the thread, whatever state it is in.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

struct SocketIOEvent {
    enum class Kind { Open, Close, Error, Ack, Dropped };
    Kind kind = Kind::Open;
    std::string text;               // Open: the socket id; Close: the reason; Error: what failed
    uint64_t ackId = 0;             // Ack
    Json args;                      // Ack: the argument list, parsed on the I/O thread
    std::vector<uint64_t> dropped;  // Close, Dropped: acks that will never come
};

struct SocketIOOptions {
    std::string url;     // ws://host:port/path?query or wss://...
    std::string caFile;  // PEM file of trusted authorities for wss; empty: the system's store
    std::chrono::milliseconds connectTimeout{10000};  // from the attempt's start to the namespace reply
    std::chrono::milliseconds reconnectDelay{2000};
    bool reconnect = true;
};

class SocketIOClient {
public:
    using Sink = std::function<void(SocketIOEvent)>;

    // A larger incoming message closes the connection.
    static constexpr size_t kMaxMessageBytes = 1 << 20;
    static constexpr std::chrono::milliseconds kFlushLimit{500};

    SocketIOClient(SocketIOOptions options, Sink sink);
    ~SocketIOClient();
    SocketIOClient(const SocketIOClient&) = delete;
    SocketIOClient& operator=(const SocketIOClient&) = delete;

    // Starts an attempt now unless one is under way or a connection is open; during the wait
    // before a retry it starts at once.
    void Connect();
    // Leaves an open connection (a "close" follows) or abandons an attempt; no retries until the
    // next Connect().
    void Close();
    void SetReconnection(bool on, std::chrono::milliseconds delay);
    // One text frame. Without an open connection, or above the server's payload limit, it is
    // not sent and its ack id comes back as dropped.
    void Send(std::string frame, std::optional<uint64_t> ackId);

private:
    class Core;
    class Connection;
    template <class Socket> class StreamConnection;
    struct Runner;
    std::unique_ptr<Runner> runner_;
};

}  // namespace engine
