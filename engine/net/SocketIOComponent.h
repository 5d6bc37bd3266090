#pragma once
// `engine::SocketIOComponent`: one SocketIOClient on an object. The client's I/O thread hands
// every notice and acknowledgement over as a main-thread job (World::Post), in arrival order; a
// job whose component is gone, or whose client was replaced, does nothing. Payloads go out with
// their numbers in the game server's form.
//
// The client ends in OnDestroyed, after every OnApplicationQuit, so a frame emitted while the game
// quits still leaves (flushed for at most half a second).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/net/SocketIOClient.h"
#include "engine/net/SocketIOLink.h"

namespace engine {

class SocketIOComponent final : public SocketIOLink {
public:
    SocketIOComponent() = default;
    ~SocketIOComponent() override;

    void SetReconnectDelay(int milliseconds) override;
    void SetAutoConnect(bool on) override;
    void Initialise() override;
    void Connect() override;
    void Close() override;
    void Emit(const std::string& event, const MaybeJson& data, AckHandler onAck = {}) override;

    bool IsInitialised() const { return client_ != nullptr; }
    // Handlers whose acknowledgement may still come.
    size_t PendingAcks() const { return acks_.size(); }

protected:
    void OnDestroyed() override;

private:
    void Deliver(SocketIOEvent event);
    void Shutdown();

    std::unique_ptr<SocketIOClient> client_;
    uint64_t clientSerial_ = 0;
    // Rising for the component's lifetime, across connections and clients.
    uint64_t nextAckId_ = 0;
    std::unordered_map<uint64_t, AckHandler> acks_;
};

}  // namespace engine
