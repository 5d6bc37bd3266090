/*
 * Bridges one client's I/O thread to the main thread. Commands go straight to the client; its
 * events return as posted jobs that end in Deliver, which updates the link state, raises notices
 * or calls an acknowledgement handler. Emit files each handler under an id, and Deliver removes it
 * when the answer or the drop arrives.
 */
#include "engine/net/SocketIOComponent.h"

#include <chrono>
#include <utility>

#include "engine/core/World.h"
#include "engine/net/SocketIOPacket.h"

namespace engine {

SocketIOComponent::~SocketIOComponent() { Shutdown(); }

void SocketIOComponent::OnDestroyed() { Shutdown(); }

void SocketIOComponent::Shutdown() {
    client_.reset();  // flushes, says goodbye and joins the I/O thread
    // Handlers still waiting are discarded uncalled, and no "close" notice is raised.
    acks_.clear();
    ForgetConnection();
}

void SocketIOComponent::SetReconnectDelay(int milliseconds) {
    SocketIOLink::SetReconnectDelay(milliseconds);
    if (client_) client_->SetReconnection(AutoConnect(), std::chrono::milliseconds(ReconnectDelay()));
}

void SocketIOComponent::SetAutoConnect(bool on) {
    SocketIOLink::SetAutoConnect(on);
    if (client_) client_->SetReconnection(AutoConnect(), std::chrono::milliseconds(ReconnectDelay()));
}

void SocketIOComponent::Initialise() {
    Shutdown();
    SocketIOOptions options;
    options.url = Url();
    options.caFile = CaFile();
    options.connectTimeout = std::chrono::milliseconds(ConnectTimeout());
    options.reconnectDelay = std::chrono::milliseconds(ReconnectDelay());
    options.reconnect = AutoConnect();
    World* world = &World::Current();
    const Ref<SocketIOComponent> self(this);
    // Jobs queued by a replaced client carry its old serial, say 1 when clientSerial_ is already
    // 2, so its late "close" cannot reset the new client's state.
    const uint64_t serial = ++clientSerial_;
    // Runs on the I/O thread: it only posts. The handle is read on the main thread, in the job.
    auto sink = [world, self, serial](SocketIOEvent event) {
        world->Post([self, serial, event = std::move(event)]() mutable {
            SocketIOComponent* component = self.Get();
            if (component && !component->IsDestroyed() && component->clientSerial_ == serial)
                component->Deliver(std::move(event));
        });
    };
    client_ = std::make_unique<SocketIOClient>(std::move(options), std::move(sink));
}

void SocketIOComponent::Connect() {
    // An existing client is kept, so a URL changed since needs Initialise() to take effect.
    if (!client_) Initialise();
    client_->Connect();
}

void SocketIOComponent::Close() {
    if (client_) client_->Close();
}

void SocketIOComponent::Emit(const std::string& event, const MaybeJson& data, AckHandler onAck) {
    // Nothing waits for a connection: an emit that meets none is dropped.
    if (!client_ || !IsConnected()) return;
    // IsConnected() can lag behind the I/O thread. If the link has just closed, the id comes back
    // as dropped and Deliver erases the handler.
    std::optional<uint64_t> ackId;
    if (onAck) {
        ackId = nextAckId_++;
        acks_.emplace(*ackId, std::move(onAck));
    }
    client_->Send(BuildEventFrame(event, data ? &*data : nullptr, ackId), ackId);
}

void SocketIOComponent::Deliver(SocketIOEvent event) {
    switch (event.kind) {
    case SocketIOEvent::Kind::Open: NoticeOpen(std::move(event.text)); return;
    case SocketIOEvent::Kind::Close:
        for (uint64_t id : event.dropped) acks_.erase(id);
        NoticeClose(event.text);
        return;
    case SocketIOEvent::Kind::Error: NoticeError(event.text); return;
    case SocketIOEvent::Kind::Ack: {
        const auto found = acks_.find(event.ackId);
        if (found == acks_.end()) return;
        // Moved out and erased before the call, because the handler may Emit or shut down and so
        // change acks_.
        AckHandler handler = std::move(found->second);
        acks_.erase(found);
        handler(event.args);
        return;
    }
    case SocketIOEvent::Kind::Dropped:
        for (uint64_t id : event.dropped) acks_.erase(id);
        return;
    }
}

}  // namespace engine
