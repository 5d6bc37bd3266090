#pragma once
// `engine::SocketIOLink`: what a Socket.IO client component offers the game. The real one is
// SocketIOComponent; tests put a scripted one in its place to raise what no real client does.
//
// Notices ("open", "close", "error") and acknowledgements arrive on the main thread. The state
// changes before a notice is raised, so an "open" handler already sees IsConnected() and Id().

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Notice.h"
#include "engine/json/Json.h"

namespace engine {

struct SocketIONotice {
    std::string name;  // "open", "close" or "error"
    std::string data;  // "close": the reason; "error": what failed; "open": empty
};

class SocketIOLink : public Component {
public:
    using NoticeHandler = std::function<void(const SocketIONotice&)>;
    // The acknowledgement's argument list, as the server sent it.
    using AckHandler = std::function<void(const Json& args)>;

    // Read by Initialise.
    void SetUrl(std::string url) { url_ = std::move(url); }
    const std::string& Url() const { return url_; }
    void SetCaFile(std::string path) { caFile_ = std::move(path); }
    const std::string& CaFile() const { return caFile_; }
    void SetConnectTimeout(int milliseconds) { connectTimeoutMs_ = milliseconds; }
    int ConnectTimeout() const { return connectTimeoutMs_; }

    // Reconnection after a close or a failed attempt: on, and 2000 ms apart, unless changed.
    virtual void SetReconnectDelay(int milliseconds) { reconnectDelayMs_ = milliseconds; }
    int ReconnectDelay() const { return reconnectDelayMs_; }
    virtual void SetAutoConnect(bool on) { autoConnect_ = on; }
    bool AutoConnect() const { return autoConnect_; }

    // Makes the client for the URL set.
    virtual void Initialise() = 0;
    // Starts connecting unless connecting or connected.
    virtual void Connect() = 0;
    // Leaves the connection and stops reconnecting until the next Connect().
    virtual void Close() = 0;
    // The event with its data (none: only the name goes), and with the handler an
    // acknowledgement is asked for. Nothing is kept for later: without a connection the emit is
    // dropped and the handler never called; it is also never called once its connection closed.
    virtual void Emit(const std::string& event, const MaybeJson& data, AckHandler onAck = {}) = 0;

    // A handler for "open", "close" or "error"; an unknown name is refused with an error line.
    NoticeToken On(std::string_view notice, NoticeHandler handler);

    bool IsConnected() const { return connected_; }
    // The server-assigned id of the open connection; "" before.
    const std::string& Id() const { return id_; }

protected:
    // The steps of each notice on the main thread: the state, then the handlers.
    void NoticeOpen(std::string id);
    void NoticeClose(const std::string& reason);
    void NoticeError(const std::string& text);
    // A notice raised as it stands, the state untouched.
    void Raise(std::string_view notice, const std::string& data);
    void ForgetConnection();

private:
    Notice<const SocketIONotice&>* Find(std::string_view notice);

    std::string url_;
    std::string caFile_;
    int connectTimeoutMs_ = 10000;
    int reconnectDelayMs_ = 2000;
    bool autoConnect_ = true;
    bool connected_ = false;
    std::string id_;
    Notice<const SocketIONotice&> open_;
    Notice<const SocketIONotice&> close_;
    Notice<const SocketIONotice&> error_;
};

}  // namespace engine
