/*
 * Keeps a Socket.IO connection over WebSocket, plain or TLS, and retries when it fails. The
 * client's public calls post to one I/O thread, where Core decides when to attempt, wait, leave or
 * stop. A Connection carries one attempt from name lookup through the handshakes to pings and
 * acks, using the stream operations StreamConnection supplies, and reports back to Core, which
 * hands events to the sink on that same thread. Core and Connection therefore share state without
 * locks; the mutex in Resolution is there for the detached lookup thread.
 */
#include "engine/net/SocketIOClient.h"

#include <netdb.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <sys/socket.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/net/SocketIOPacket.h"
#include "engine/net/SocketIOUrl.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using Milliseconds = std::chrono::milliseconds;

namespace {

const LogArea kLog("Socket.IO: ");

using PlainSocket = websocket::stream<beast::tcp_stream>;
using TlsSocket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Looked up on a thread of its own: the system resolver cannot be cancelled, and a quit must not
// wait for a name server that does not answer. Once abandoned, nothing is posted back.
struct Resolution {
    // Held by the lookup thread from its check of the flag until its post is done. Once Abandon
    // has returned, that thread no longer touches the io_context, which may then be destroyed.
    std::mutex mutex;
    bool abandoned = false;

    // Waits at most for a post in progress, not for the resolver, because the lookup thread takes
    // the lock after getaddrinfo has returned.
    void Abandon() {
        std::lock_guard lock(mutex);
        abandoned = true;
    }
};

// Copies the addresses, so the list can be freed afterwards, and keeps the resolver's order. An
// address larger than an endpoint can hold is skipped, as the copy would overrun it.
std::vector<tcp::endpoint> Endpoints(const addrinfo* list) {
    std::vector<tcp::endpoint> out;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        tcp::endpoint endpoint;
        if (a->ai_addrlen > endpoint.capacity()) continue;
        std::memcpy(endpoint.data(), a->ai_addr, a->ai_addrlen);
        endpoint.resize(a->ai_addrlen);
        out.push_back(endpoint);
    }
    return out;
}

// Empty when verification passed. OpenSSL also reports X509_V_OK when the peer sent no
// certificate, which is why the handshake handler checks for one separately.
std::string VerifyError(SSL* ssl) {
    const long result = SSL_get_verify_result(ssl);
    return result == X509_V_OK ? std::string() : std::string(X509_verify_cert_error_string(result));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One connection attempt and, once it opened, the connection. Lives on the I/O thread.

class SocketIOClient::Connection : public std::enable_shared_from_this<SocketIOClient::Connection> {
public:
    enum class Ending {
        Failed,     // the attempt or the connection ended on its own
        Abandoned,  // we gave up an attempt: no notice
        Left,       // we left an open connection
    };

    Connection(Core& core, asio::io_context& ioc, SocketIOUrl url, Milliseconds connectTimeout)
        : core_(core), ioc_(ioc), url_(std::move(url)), connectTimeout_(connectTimeout), connectTimer_(ioc),
          pingTimer_(ioc), leaveTimer_(ioc) {}
    // Also runs for connections released by handlers that are destroyed unrun, when Core is
    // already gone, so it must not touch core_.
    virtual ~Connection() {
        if (resolution_) resolution_->Abandon();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Start();
    bool IsOpen() const { return stage_ == Stage::Open; }
    bool IsLeaving() const { return stage_ == Stage::Leaving; }
    // True means queued, not delivered. False means the frame was refused and its ack id not
    // recorded, so the caller has to report that id itself.
    bool Emit(std::string frame, std::optional<uint64_t> ackId);
    // An open connection flushes its queue, says goodbye and closes, within the limit; an attempt
    // is given up at once.
    void Leave(Milliseconds limit);

protected:
    // A successful connection moves through these in order and does not go back. Ended can follow
    // any of the others, and handlers that run late test for it before acting.
    enum class Stage { Resolving, Connecting, AwaitingOpen, AwaitingNamespace, Open, Leaving, Ended };

    bool Ended() const { return stage_ == Stage::Ended; }
    void OnTransportReady();
    void OnRead(const ErrorCode& ec, bool binary);
    void OnWritten(const ErrorCode& ec);
    void OnClosed();
    // The one way into Ended: failures, time-outs and finished goodbyes all come through here, and
    // calls after the first do nothing.
    void End(Ending how, std::string text);
    const SocketIOUrl& Url() const { return url_; }

    // Each operation answers later on the I/O thread: Connect with OnTransportReady or End,
    // ReadNext with OnRead, WriteNext with OnWritten, CloseGracefully with OnClosed. CloseHard
    // finishes before it returns and has no answer.
    virtual void Connect(std::vector<tcp::endpoint> endpoints) = 0;
    virtual void ReadNext() = 0;
    virtual void WriteNext(const std::string& frame) = 0;
    virtual void CloseGracefully() = 0;
    virtual void CloseHard() = 0;

    // Holds one incoming message at a time; OnRead empties it before the next read starts.
    beast::flat_buffer buffer_;

private:
    void Resolve();
    void OnResolved(std::vector<tcp::endpoint> endpoints, const std::string& error);
    void HandleText(std::string_view text);
    void HandleSocketIO(std::string_view text);
    void HandleAck(const SocketIOPacket& packet);
    void ArmPingTimer();
    void Queue(std::string frame);
    void Ignore(const std::string& kind);

    Core& core_;
    asio::io_context& ioc_;
    SocketIOUrl url_;
    Milliseconds connectTimeout_;
    Stage stage_ = Stage::Resolving;
    asio::steady_timer connectTimer_;
    asio::steady_timer pingTimer_;
    asio::steady_timer leaveTimer_;
    std::shared_ptr<Resolution> resolution_;
    // The front frame stays here while it is being written. A deque does not move its elements on
    // push_back, so the reference given to WriteNext holds while more frames queue behind it.
    std::deque<std::string> outbox_;
    // A WebSocket stream allows one outstanding write, and this flag keeps Queue from starting a
    // second.
    bool writing_ = false;
    bool closeWhenFlushed_ = false;
    // Ids sent and not yet answered. What is left when the connection ends is reported as dropped.
    std::unordered_set<uint64_t> pendingAcks_;
    // How long the server may go without a ping, set from its open packet.
    Milliseconds pingWindow_{0};
    int64_t maxPayload_ = EngineIOOpen::kDefaultMaxPayload;
};

// ---------------------------------------------------------------------------------------------
// What outlives connections: the state between attempts, on the I/O thread.

class SocketIOClient::Core {
public:
    // The work guard belongs to the Runner. While it is held, the I/O thread's run() does not
    // return for lack of work; Stop releases it.
    Core(asio::io_context& ioc, SocketIOOptions options, Sink sink,
         asio::executor_work_guard<asio::io_context::executor_type>& work)
        : ioc_(ioc), options_(std::move(options)), sink_(std::move(sink)), work_(work), retryTimer_(ioc),
          stopTimer_(ioc) {}

    // Does nothing during an attempt, on an open connection or after Stop. A pending retry is
    // brought forward to now.
    void Connect() {
        userClosed_ = false;
        switch (phase_) {
        case Phase::Connecting:
        case Phase::Stopped: return;
        case Phase::Open:
            // Leaving after a Close(): connect again as soon as it has left.
            if (connection_ && connection_->IsLeaving()) connectWhenLeft_ = true;
            return;
        case Phase::Waiting:
            retryTimer_.cancel();
            StartAttempt();
            return;
        case Phase::Idle: StartAttempt(); return;
        }
    }

    // The closed flag is set before Leave because giving up an attempt ends it inside that call,
    // and AfterEnd reads the flag to choose Idle over a retry. An open connection keeps the phase
    // Open until its goodbye is over, which Connect relies on.
    void Close() {
        userClosed_ = true;
        connectWhenLeft_ = false;
        if (phase_ == Phase::Waiting) {
            retryTimer_.cancel();
            phase_ = Phase::Idle;
        }
        if (connection_) connection_->Leave(kFlushLimit);
    }

    // Read when a connection or attempt next ends; a retry already waiting keeps its old delay.
    void SetReconnection(bool on, Milliseconds delay) {
        options_.reconnect = on;
        options_.reconnectDelay = delay;
    }

    // A frame that cannot be queued is not kept for later. If it wanted an ack, its id comes back
    // at once as Dropped, so the caller is not left waiting.
    void Send(std::string frame, std::optional<uint64_t> ackId) {
        if (phase_ == Phase::Open && connection_ && connection_->Emit(std::move(frame), ackId)) return;
        if (ackId) Deliver(SocketIOEvent{SocketIOEvent::Kind::Dropped, {}, 0, {}, {*ackId}});
    }

    // The phase changes first so that AfterEnd, which Leave may reach before returning, starts
    // nothing new. The timer is armed before Leave for the same reason: an attempt ends inside the
    // call, and AfterEnd must find the timer running to cancel it.
    void Stop() {
        phase_ = Phase::Stopped;
        userClosed_ = true;
        retryTimer_.cancel();
        // Half a second longer than the connection's own leave limit, so the ordinary hard close
        // gets its turn first.
        if (connection_) {
            // The last resort, should a peer keep the goodbye from ending.
            stopTimer_.expires_after(kFlushLimit + Milliseconds(500));
            stopTimer_.async_wait([this](const ErrorCode& ec) {
                if (ec) return;
                kLog.Warning("the connection did not end in time; stopping");
                ioc_.stop();
            });
            connection_->Leave(kFlushLimit);
        }
        // With the guard gone, run() returns as soon as the remaining handlers and timers are
        // done.
        work_.reset();
    }

    // From connections.
    void Opened(std::string sid) {
        // Forgetting the last failure lets the same one be logged again after a success.
        phase_ = Phase::Open;
        lastFailure_.clear();
        kLog.Info("connected to " + Host());
        Deliver(SocketIOEvent{SocketIOEvent::Kind::Open, std::move(sid), 0, {}, {}});
    }

    // A connection that had opened yields a Close event however it ended, carrying the unanswered
    // ack ids. A failed attempt yields an Error event, and an abandoned one yields none.
    void Ended(Connection::Ending how, bool wasOpen, std::string text, std::vector<uint64_t> dropped) {
        // Emptied first because AfterEnd may start an attempt that stores a new connection here.
        // The local copy keeps the old one alive until this returns.
        std::shared_ptr<Connection> keep = std::move(connection_);
        if (wasOpen) {
            kLog.Info("connection to " + Host() + " closed (" + text + ")");
            Deliver(SocketIOEvent{SocketIOEvent::Kind::Close, std::move(text), 0, {}, std::move(dropped)});
        } else if (how == Connection::Ending::Failed) {
            AttemptFailed(std::move(text));
            return;
        }
        AfterEnd();
    }

    // Runs the sink directly on the I/O thread, so a slow sink holds up reads, writes and ping
    // answers.
    void Deliver(SocketIOEvent event) {
        if (sink_) sink_(std::move(event));
    }

    // One warning per kind of ignored input for the client's lifetime.
    void Ignored(const std::string& kind) {
        if (warned_.insert(kind).second) kLog.Warning("ignored " + kind + " from the server (not logged again)");
    }

private:
    // Waiting means the retry timer is running. Open lasts through the goodbye as well, and
    // Stopped is final.
    enum class Phase { Idle, Connecting, Open, Waiting, Stopped };

    std::string Host() const { return url_ ? url_->HostAndPort() : options_.url; }

    // A malformed address goes to Idle without a retry, since the address does not change and
    // would fail again. Other failures go through AttemptFailed, which may schedule one.
    void StartAttempt() {
        url_ = ParseSocketIOUrl(options_.url);
        if (!url_) {
            phase_ = Phase::Idle;
            kLog.Error("the server address is malformed; not connecting");
            Deliver(SocketIOEvent{SocketIOEvent::Kind::Error, "malformed URL", 0, {}, {}});
            return;
        }
        phase_ = Phase::Connecting;
        if (url_->secure) {
            std::string error;
            // Built at the first TLS attempt and reused by later ones. A failure leaves it null,
            // so the next retry reads the certificates again.
            if (!tls_) tls_ = MakeTlsContext(error);
            if (!tls_) {
                AttemptFailed(error);
                return;
            }
        }
        // Stored before Start, because an attempt can end within Start and Ended then expects to
        // take it from here.
        connection_ = MakeConnection();
        connection_->Start();
    }

    std::shared_ptr<Connection> MakeConnection();

    // Returns null and fills error when no certificates can be loaded. An empty caFile selects the
    // system's store, and protocol versions below TLS 1.2 are refused.
    std::shared_ptr<ssl::context> MakeTlsContext(std::string& error) const {
        auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
        ErrorCode ec;
        if (options_.caFile.empty())
            context->set_default_verify_paths(ec);
        else
            context->load_verify_file(options_.caFile, ec);
        if (ec) {
            error = options_.caFile.empty() ? "TLS: the system's certificate store could not be read"
                                            : "TLS: the CA file could not be read (" + ec.message() + ")";
            return nullptr;
        }
        context->set_verify_mode(ssl::verify_peer);
        return context;
    }

    void AttemptFailed(std::string text) {
        // A run of identical failures is logged once, not every retry.
        if (text != lastFailure_) kLog.Warning("connecting to " + Host() + " failed: " + text);
        // Copied before the next line moves the text into the event.
        lastFailure_ = text;
        Deliver(SocketIOEvent{SocketIOEvent::Kind::Error, std::move(text), 0, {}, {}});
        AfterEnd();
    }

    // The order of the tests matters. Stopped beats everything, and cancelling its timer lets the
    // loop run dry. A Connect made during a goodbye comes next and is honoured even with
    // reconnection off. Then a user's Close or disabled reconnection leads to Idle, and what
    // remains waits for a retry.
    void AfterEnd() {
        if (phase_ == Phase::Stopped) {
            stopTimer_.cancel();
            return;
        }
        if (connectWhenLeft_) {
            connectWhenLeft_ = false;
            StartAttempt();
            return;
        }
        if (userClosed_ || !options_.reconnect) {
            phase_ = Phase::Idle;
            return;
        }
        phase_ = Phase::Waiting;
        retryTimer_.expires_after(options_.reconnectDelay);
        // The phase is tested too, because cancel() cannot recall a handler that is already queued
        // with a clear error code. Without the test, a Close or Connect at that moment could be
        // followed by an unwanted attempt.
        retryTimer_.async_wait([this](const ErrorCode& ec) {
            if (!ec && phase_ == Phase::Waiting) StartAttempt();
        });
    }

    asio::io_context& ioc_;
    SocketIOOptions options_;
    Sink sink_;
    asio::executor_work_guard<asio::io_context::executor_type>& work_;
    Phase phase_ = Phase::Idle;
    bool userClosed_ = false;
    bool connectWhenLeft_ = false;
    std::optional<SocketIOUrl> url_;
    std::shared_ptr<ssl::context> tls_;
    std::shared_ptr<Connection> connection_;
    asio::steady_timer retryTimer_;
    asio::steady_timer stopTimer_;
    std::string lastFailure_;
    std::set<std::string> warned_;

};

// ---------------------------------------------------------------------------------------------
// Connection: the protocol.

void SocketIOClient::Connection::Start() {
    // One limit spans the lookup, TCP, TLS, the upgrade and the namespace reply. The handler's
    // shared pointer keeps the connection alive until the wait completes or is cancelled, so Start
    // needs an object already owned by a shared_ptr.
    connectTimer_.expires_after(connectTimeout_);
    connectTimer_.async_wait([self = shared_from_this()](const ErrorCode& ec) {
        if (!ec && !self->Ended() && self->stage_ != Stage::Open && self->stage_ != Stage::Leaving)
            self->End(Ending::Failed, "connect time-out");
    });
    Resolve();
}

void SocketIOClient::Connection::Resolve() {
    // A literal address needs no lookup and moves on within this call.
    const HostKind kind = url_.Kind();
    if (kind == HostKind::IPv4 || kind == HostKind::IPv6) {
        ErrorCode ec;
        const auto address = asio::ip::make_address(url_.host, ec);
        OnResolved({tcp::endpoint(address, url_.port)}, ec ? ec.message() : std::string());
        return;
    }
    resolution_ = std::make_shared<Resolution>();
    // Weak, so a lookup stuck in the resolver does not keep an ended connection alive. The thread
    // gets copies of the host and port and no pointer to this, as it may outlive the connection.
    std::weak_ptr<Connection> weak = weak_from_this();
    try {
        std::thread([resolution = resolution_, executor = ioc_.get_executor(), host = url_.host,
                     port = std::to_string(url_.port), weak] {
            addrinfo hints{};
            // Accepts IPv4 and IPv6. Fixing the socket type keeps the same address from being
            // listed once per type.
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            const int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
            std::vector<tcp::endpoint> endpoints;
            std::string error;
            if (rc == 0) {
                endpoints = Endpoints(found);
                freeaddrinfo(found);
            } else {
                error = gai_strerror(rc);
            }
            // Locked across both the check and the post, so that Abandon cannot slip in between
            // them.
            std::lock_guard lock(resolution->mutex);
            if (resolution->abandoned) return;
            asio::post(executor, [weak, endpoints = std::move(endpoints), error = std::move(error)]() mutable {
                if (auto self = weak.lock()) self->OnResolved(std::move(endpoints), error);
            });
        }).detach();
    } catch (const std::system_error&) {
        // The std::thread constructor throws when the system cannot start a thread; that counts as
        // an ordinary failed attempt.
        End(Ending::Failed, "could not start resolving " + url_.host);
    }
}

void SocketIOClient::Connection::OnResolved(std::vector<tcp::endpoint> endpoints, const std::string& error) {
    // Drops a result that arrives after the attempt has ended.
    if (stage_ != Stage::Resolving) return;
    resolution_.reset();
    if (endpoints.empty()) {
        End(Ending::Failed, "could not resolve " + url_.host + (error.empty() ? "" : " (" + error + ")"));
        return;
    }
    stage_ = Stage::Connecting;
    Connect(std::move(endpoints));
}

// Reached once the WebSocket upgrade is done. The server speaks first in Engine.IO, so the
// connection reads and writes nothing until the open packet is in.
void SocketIOClient::Connection::OnTransportReady() {
    if (Ended()) return;
    stage_ = Stage::AwaitingOpen;
    ReadNext();
}

// Completes one read and starts the next, so a single read is outstanding at a time. Errors end
// the connection, with a text that depends on the stage; a binary message is ignored and reading
// goes on.
void SocketIOClient::Connection::OnRead(const ErrorCode& ec, bool binary) {
    if (Ended()) return;
    if (ec) {
        if (stage_ == Stage::Leaving) return;  // the goodbye's own read ends here
        if (ec == websocket::error::message_too_big) {
            kLog.Error("a message over " + std::to_string(kMaxMessageBytes) + " bytes; closing the connection");
            End(Ending::Failed, stage_ == Stage::Open ? "transport error" : "oversized message during the handshake");
        } else if (stage_ == Stage::Open) {
            // The peer closing, or the line dropping under it, is a close; anything else an error.
            const bool closed = ec == websocket::error::closed || ec == asio::error::eof ||
                                ec == asio::error::connection_reset;
            End(Ending::Failed, closed ? "transport close" : "transport error");
        } else {
            End(Ending::Failed, "connection lost during the handshake (" + ec.message() + ")");
        }
        return;
    }
    // During the goodbye messages are still read but no longer handled.
    if (stage_ != Stage::Leaving) {
        if (binary)
            Ignore("a binary frame");
        else
            HandleText(std::string_view(static_cast<const char*>(buffer_.data().data()), buffer_.size()));
    }
    // The text handed to HandleText is a view into this buffer, so it is emptied only afterwards.
    // Handling may have ended the connection, hence the second test before reading on.
    buffer_.consume(buffer_.size());
    if (!Ended()) ReadNext();
}

// The first character is the Engine.IO packet type, and '4' wraps a Socket.IO packet. Until the
// open packet has come, anything but '0' ends the attempt; later, unexpected packets are merely
// ignored.
void SocketIOClient::Connection::HandleText(std::string_view text) {
    if (stage_ == Stage::AwaitingOpen) {
        if (text.empty() || text[0] != '0') {
            End(Ending::Failed, "bad open packet (not an open packet)");
            return;
        }
        auto open = ParseEngineIOOpen(text.substr(1));
        if (auto* why = std::get_if<std::string>(&open)) {
            End(Ending::Failed, "bad open packet (" + *why + ")");
            return;
        }
        const auto& packet = std::get<EngineIOOpen>(open);
        // The longest gap allowed between pings: an interval of 25000 and a time-out of 20000 give
        // 45000 ms.
        pingWindow_ = Milliseconds(packet.pingIntervalMs + packet.pingTimeoutMs);
        maxPayload_ = packet.maxPayload;
        ArmPingTimer();
        stage_ = Stage::AwaitingNamespace;
        // An Engine.IO message ('4') holding a Socket.IO connect ('0') for the default namespace.
        // The reply is handled in HandleSocketIO.
        Queue("40");
        return;
    }
    if (text.empty()) {
        Ignore("an empty frame");
        return;
    }
    switch (text[0]) {
    case '0': Ignore("a second open packet"); return;
    case '1': End(Ending::Failed, stage_ == Stage::Open ? "transport close" : "closed during the handshake"); return;
    case '2':
        if (text.size() != 1) Ignore("a ping with data");  // answered all the same
        // The ping restarts the window, and "3" is the pong the server waits for.
        ArmPingTimer();
        Queue("3");
        return;
    case '3': Ignore("a pong"); return;
    case '4': HandleSocketIO(text.substr(1)); return;
    case '5': Ignore("an upgrade packet"); return;
    case '6': Ignore("a noop packet"); return;
    default: Ignore("a malformed packet"); return;
    }
}

// Takes the packet without its leading '4'. Just the default namespace is served.
void SocketIOClient::Connection::HandleSocketIO(std::string_view text) {
    const std::optional<SocketIOPacket> packet = ParseSocketIOPacket(text);
    if (!packet) {
        Ignore("a malformed Socket.IO packet");
        return;
    }
    if (packet->nsp != "/") {
        Ignore("a packet for another namespace");
        return;
    }
    switch (packet->type) {
    case SocketIOType::Connect: {
        if (stage_ != Stage::AwaitingNamespace) {
            Ignore("a repeated namespace reply");
            return;
        }
        ParseResult reply = ParseJson(packet->payload);
        // Text that is not JSON, a reply without a sid and a sid that is not a string all become
        // "", so one test refuses them all.
        const std::string sid = reply.Ok() ? GetString(Find(*reply.value, "sid"), "") : "";
        if (sid.empty()) {
            End(Ending::Failed, "bad namespace reply");
            return;
        }
        // Stage and timer are settled before Core is told, so that by the time the Open event goes
        // out the connection accepts emits.
        stage_ = Stage::Open;
        connectTimer_.cancel();
        core_.Opened(sid);
        return;
    }
    // Ending as Failed leaves Core free to retry when reconnection is on, even though the server
    // itself refused or disconnected us.
    case SocketIOType::ConnectError:
        End(Ending::Failed, stage_ == Stage::Open ? "server disconnect" : "namespace refused");
        return;
    case SocketIOType::Disconnect:
        End(Ending::Failed, stage_ == Stage::Open ? "server disconnect" : "namespace refused");
        return;
    case SocketIOType::Event: Ignore(packet->ackId ? "an ack request" : "an event"); return;
    case SocketIOType::Ack: HandleAck(*packet); return;
    case SocketIOType::BinaryEvent: Ignore("a binary event"); return;
    case SocketIOType::BinaryAck: Ignore("a binary ack"); return;
    }
}

// Delivers the answer to an earlier emit. The frame 431[true] carries id 1 and the argument list
// [true].
void SocketIOClient::Connection::HandleAck(const SocketIOPacket& packet) {
    if (stage_ != Stage::Open || !packet.ackId) {
        Ignore("a malformed ack");
        return;
    }
    // Repeated and unknown ids find nothing pending.
    if (!pendingAcks_.contains(*packet.ackId)) {
        Ignore("an ack with an unknown id");
        return;
    }
    ParseResult args = ParseJson(packet.payload);
    if (!args.Ok() || !args.value->is_array()) {
        Ignore("a malformed ack");
        return;
    }
    // Erased only once the arguments have proved usable. After a malformed ack the id stays
    // pending, so a later good ack can still answer it, or the end of the connection reports it
    // dropped.
    pendingAcks_.erase(*packet.ackId);
    core_.Deliver(SocketIOEvent{SocketIOEvent::Kind::Ack, {}, *packet.ackId, std::move(*args.value), {}});
}

void SocketIOClient::Connection::Ignore(const std::string& kind) { core_.Ignored(kind); }

// Setting a new expiry cancels the previous wait, whose handler then sees an error and returns.
void SocketIOClient::Connection::ArmPingTimer() {
    // Only server pings move it on: our own writes say nothing about whether the server is there.
    pingTimer_.expires_after(pingWindow_);
    pingTimer_.async_wait([self = shared_from_this()](const ErrorCode& ec) {
        if (ec || self->Ended() || self->stage_ == Stage::Leaving) return;
        self->End(Ending::Failed, self->stage_ == Stage::Open ? "ping timeout" : "no ping during the handshake");
    });
}

// Accepts frames while Open and no longer during the goodbye. The size compared is the whole frame
// in bytes, packet prefix included, and the id is recorded after both checks have passed.
bool SocketIOClient::Connection::Emit(std::string frame, std::optional<uint64_t> ackId) {
    if (stage_ != Stage::Open) return false;
    if (static_cast<int64_t>(frame.size()) > maxPayload_) {
        kLog.Error("an emit of " + std::to_string(frame.size()) + " bytes is over the server's limit of " +
                   std::to_string(maxPayload_) + "; not sent");
        return false;
    }
    if (ackId) pendingAcks_.insert(*ackId);
    Queue(std::move(frame));
    return true;
}

// Starts writing at once when idle; otherwise OnWritten reaches the frame in its turn, so frames
// go out in the order queued.
void SocketIOClient::Connection::Queue(std::string frame) {
    outbox_.push_back(std::move(frame));
    if (writing_) return;
    writing_ = true;
    WriteNext(outbox_.front());
}

void SocketIOClient::Connection::OnWritten(const ErrorCode& ec) {
    writing_ = false;
    if (Ended()) return;
    if (ec) {
        // A write that fails during the goodbye still counts as leaving, so the close is reported
        // as ours and not as a transport error.
        if (stage_ == Stage::Leaving) {
            OnClosed();
            return;
        }
        End(Ending::Failed, stage_ == Stage::Open ? "transport error" : "connection lost during the handshake");
        return;
    }
    // Removed only now because the write was reading from it.
    outbox_.pop_front();
    if (!outbox_.empty()) {
        writing_ = true;
        WriteNext(outbox_.front());
    } else if (closeWhenFlushed_) {
        // Reached when the queue, with the goodbye as its last frame, has been written. Clearing
        // the flag keeps the close from being started twice.
        closeWhenFlushed_ = false;
        CloseGracefully();
    }
}

void SocketIOClient::Connection::Leave(Milliseconds limit) {
    if (Ended() || stage_ == Stage::Leaving) return;
    if (stage_ != Stage::Open) {
        End(Ending::Abandoned, "abandoned");
        return;
    }
    // Set before the goodbye is queued. Emit refuses frames from here on, so "41" stays the last
    // one.
    stage_ = Stage::Leaving;
    connectTimer_.cancel();
    pingTimer_.cancel();
    // One limit covers both flushing the queue and the closing handshake.
    leaveTimer_.expires_after(limit);
    leaveTimer_.async_wait([self = shared_from_this()](const ErrorCode& ec) {
        if (!ec) self->OnClosed();  // the peer kept silent: close hard
    });
    closeWhenFlushed_ = true;
    // An Engine.IO message ('4') holding a Socket.IO disconnect ('1').
    Queue("41");
}

// Reached from a finished close, the leave limit or a failed write, whichever comes first; the
// others then find the connection ended.
void SocketIOClient::Connection::OnClosed() {
    if (Ended()) return;
    End(Ending::Left, "client close");
}

// Stops the timers, closes the socket and reports to Core exactly once. With emits 7 and 8
// unanswered, both ids go along as dropped. Telling Core comes last, because Core lets go of this
// connection and may start another inside that call.
void SocketIOClient::Connection::End(Ending how, std::string text) {
    if (Ended()) return;
    auto self = shared_from_this();  // the core lets go of us inside
    // Read before the stage is overwritten. Leaving counts as open, so a connection closed by the
    // user also gets its Close event.
    const bool wasOpen = stage_ == Stage::Open || stage_ == Stage::Leaving;
    // Set before the socket closes, so that the handlers of the aborted operations find Ended and
    // return.
    stage_ = Stage::Ended;
    connectTimer_.cancel();
    pingTimer_.cancel();
    leaveTimer_.cancel();
    if (resolution_) resolution_->Abandon();
    CloseHard();
    std::vector<uint64_t> dropped(pendingAcks_.begin(), pendingAcks_.end());
    pendingAcks_.clear();
    outbox_.clear();
    core_.Ended(how, wasOpen, std::move(text), std::move(dropped));
}

// ---------------------------------------------------------------------------------------------
// The stream under it: plain WebSocket, or WebSocket over TLS.

template <class Socket> class SocketIOClient::StreamConnection final : public SocketIOClient::Connection {
    static constexpr bool kTls = std::is_same_v<Socket, TlsSocket>;

public:
    // Both constructors take the same arguments, so MakeConnection calls them alike, and the
    // constraint selects the one that fits the socket: the plain stream has no use for the
    // context.
    StreamConnection(SocketIOClient::Core& core, asio::io_context& ioc, SocketIOUrl url, Milliseconds timeout,
                     std::shared_ptr<ssl::context> tls)
        requires(!kTls)
        : Connection(core, ioc, std::move(url), timeout), ws_(ioc) {
        (void)tls;
    }
    StreamConnection(SocketIOClient::Core& core, asio::io_context& ioc, SocketIOUrl url, Milliseconds timeout,
                     std::shared_ptr<ssl::context> tls)
        requires(kTls)
        : Connection(core, ioc, std::move(url), timeout), tls_(std::move(tls)), ws_(ioc, *tls_) {}

private:
    // Captured by the stream's handlers, so the object lives as long as an operation on it is
    // pending.
    std::shared_ptr<StreamConnection> Self() {
        return std::static_pointer_cast<StreamConnection>(shared_from_this());
    }

    void Connect(std::vector<tcp::endpoint> endpoints) override {
        // Given the whole list, the stream tries the endpoints in order until one accepts, and
        // reports an error if none does.
        beast::get_lowest_layer(ws_).async_connect(endpoints, [self = Self()](const ErrorCode& ec, const tcp::endpoint&) {
            if (self->Ended()) return;
            if (ec) {
                self->End(Ending::Failed, "TCP connect failed (" + ec.message() + ")");
                return;
            }
            // Sends small frames such as pongs without waiting to fill a segment. A failure here
            // costs latency alone, so it is ignored.
            ErrorCode ignored;
            beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
            if constexpr (kTls)
                self->TlsHandshake();
            else
                self->Upgrade();
        });
    }

    void TlsHandshake() requires(kTls) {
        auto& tls = ws_.next_layer();
        SSL* ssl = tls.native_handle();
        const std::string& host = Url().host;
        const HostKind kind = Url().Kind();
        // Server name indication is for names only; an address is checked against the IP names.
        if (kind == HostKind::Name) SSL_set_tlsext_host_name(ssl, host.c_str());
        tls.set_verify_mode(ssl::verify_peer);
        // OpenSSL calls this during verification of the chain, and the host must match the
        // server's own certificate as well as the chain being valid.
        tls.set_verify_callback([host, kind](bool preverified, ssl::verify_context& context) {
            if (!preverified) return false;  // the chain's own fault stays in the store's error
            X509_STORE_CTX* store = context.native_handle();
            // Depth 0 is the server's certificate. Those above it are issuers, which do not carry
            // the host's name.
            if (X509_STORE_CTX_get_error_depth(store) > 0) return true;
            if (ssl::host_name_verification(host)(preverified, context)) return true;
            // Recorded in the store so that VerifyError can later name the mismatch as the reason.
            X509_STORE_CTX_set_error(store, kind == HostKind::Name ? X509_V_ERR_HOSTNAME_MISMATCH
                                                                    : X509_V_ERR_IP_ADDRESS_MISMATCH);
            return false;
        });
        tls.async_handshake(ssl::stream_base::client, [self = Self()](const ErrorCode& ec) {
            if (self->Ended()) return;
            SSL* ssl = self->ws_.next_layer().native_handle();
            // Read even when the handshake reports an error, because the certificate's fault says
            // more than the general message, and so takes its place.
            const std::string refused = VerifyError(ssl);
            if (ec || !refused.empty()) {
                self->End(Ending::Failed, "TLS handshake failed (" + (refused.empty() ? ec.message()
                                                                                      : "certificate refused: " + refused) + ")");
                return;
            }
            // Completing is not enough: the verification's result is what counts.
            if (!SSL_get0_peer_certificate(ssl)) {
                self->End(Ending::Failed, "TLS handshake failed (no server certificate)");
                return;
            }
            self->Upgrade();
        });
    }

    void Upgrade() {
        // Turns off the library's handshake and idle time-outs and its keep-alive pings; the
        // connect, ping and leave timers do that work.
        ws_.set_option(websocket::stream_base::timeout{websocket::stream_base::none(), websocket::stream_base::none(), false});
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::request_type& request) { request.set(beast::http::field::user_agent, "Marrowick"); }));
        // A longer message fails the read with message_too_big, which OnRead handles. The next
        // line keeps each outgoing packet in a single WebSocket frame.
        ws_.read_message_max(SocketIOClient::kMaxMessageBytes);
        ws_.auto_fragment(false);
        ws_.text(true);
        ws_.async_handshake(Url().HostAndPort(), Url().target, [self = Self()](const ErrorCode& ec) {
            if (self->Ended()) return;
            if (ec) {
                self->End(Ending::Failed, "WebSocket upgrade failed (" + ec.message() + ")");
                return;
            }
            self->OnTransportReady();
        });
    }

    void ReadNext() override {
        ws_.async_read(buffer_, [self = Self()](const ErrorCode& ec, std::size_t) {
            // The message type is asked for only after a successful read; a failed one has no
            // message to describe.
            self->OnRead(ec, !ec && !self->ws_.got_text());
        });
    }

    void WriteNext(const std::string& frame) override {
        // The buffer refers to the caller's string without copying it.
        ws_.async_write(asio::buffer(frame), [self = Self()](const ErrorCode& ec, std::size_t) { self->OnWritten(ec); });
    }

    void CloseGracefully() override {
        // The result does not matter, since the connection is over either way. If the peer does
        // not answer, the leave timer ends the wait.
        ws_.async_close(websocket::close_code::normal, [self = Self()](const ErrorCode&) { self->OnClosed(); });
    }

    // Errors are ignored because the socket may be unconnected or already closed. Pending
    // operations on it complete with an error.
    void CloseHard() override {
        ErrorCode ignored;
        auto& socket = beast::get_lowest_layer(ws_).socket();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    // Declared before the stream, which is built from it and so must be constructed after it.
    std::shared_ptr<ssl::context> tls_;
    Socket ws_;
};

std::shared_ptr<SocketIOClient::Connection> SocketIOClient::Core::MakeConnection() {
    if (url_->secure)
        return std::make_shared<StreamConnection<TlsSocket>>(*this, ioc_, *url_, options_.connectTimeout, tls_);
    return std::make_shared<StreamConnection<PlainSocket>>(*this, ioc_, *url_, options_.connectTimeout, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The thread.

struct SocketIOClient::Runner {
    // Declared first and so destroyed last: the guard, Core's timers and the sockets all depend on
    // it. The hint of 1 says that one thread runs it.
    asio::io_context ioc{1};
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(ioc);
    std::unique_ptr<Core> core;
    std::thread thread;
};

SocketIOClient::SocketIOClient(SocketIOOptions options, Sink sink) : runner_(std::make_unique<Runner>()) {
    runner_->core = std::make_unique<Core>(runner_->ioc, std::move(options), std::move(sink), runner_->work);
    // Started last, when the core is in place.
    runner_->thread = std::thread([runner = runner_.get()] {
        // An exception from a handler, the sink included, leaves run() with the other handlers
        // still queued. It is logged and the loop resumes them; a normal return means Stop has
        // finished, and ends the thread.
        for (;;) {
            try {
                runner->ioc.run();
                return;
            } catch (const std::exception& e) {
                kLog.Error(std::string("unexpected failure on the I/O thread: ") + e.what());
            }
        }
    });
}

// Blocks until the goodbye is over or the stop timer gives up, and the sink may still be called
// until then. It must not run on the I/O thread, for instance from the sink, because a thread
// cannot join itself.
SocketIOClient::~SocketIOClient() {
    asio::post(runner_->ioc, [core = runner_->core.get()] { core->Stop(); });
    runner_->thread.join();
    // Connections still held by handlers that never ran go with the context, after the core.
    runner_->core.reset();
}

// Returns at once; the outcome arrives through the sink. The plain pointer holds because the
// destructor resets the core only after the thread has been joined.
void SocketIOClient::Connect() {
    asio::post(runner_->ioc, [core = runner_->core.get()] { core->Connect(); });
}

void SocketIOClient::Close() {
    asio::post(runner_->ioc, [core = runner_->core.get()] { core->Close(); });
}

void SocketIOClient::SetReconnection(bool on, std::chrono::milliseconds delay) {
    asio::post(runner_->ioc, [core = runner_->core.get(), on, delay] { core->SetReconnection(on, delay); });
}

// Posts from one thread run in the order made. A Send right after Connect still finds no open
// connection, so callers wait for the Open event first.
void SocketIOClient::Send(std::string frame, std::optional<uint64_t> ackId) {
    asio::post(runner_->ioc, [core = runner_->core.get(), frame = std::move(frame), ackId]() mutable {
        core->Send(std::move(frame), ackId);
    });
}

}  // namespace engine
