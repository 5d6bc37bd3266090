#pragma once
// The texts of Engine.IO v4 and Socket.IO v5 as they travel, one packet per WebSocket text
// frame: reading the server's open packet and Socket.IO packets, and writing event frames.
// Pure functions; the client's I/O thread calls them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/json/Json.h"

namespace engine {

// The server's open packet "0{...}" (its text after the "0").
struct EngineIOOpen {
    std::string sid;
    int64_t pingIntervalMs = 0;
    int64_t pingTimeoutMs = 0;
    int64_t maxPayload = 0;

    static constexpr int64_t kMaxPingMs = 10 * 60 * 1000;
    // What a server that names no limit takes (the protocol's default).
    static constexpr int64_t kDefaultMaxPayload = 1000000;
};

// The open packet, or why it is refused: no JSON object, no sid, a ping setting that is not a
// positive integer up to 10 minutes. A missing or unusable maxPayload takes the default.
std::variant<EngineIOOpen, std::string> ParseEngineIOOpen(std::string_view json);

enum class SocketIOType : int { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6 };

// A Socket.IO packet: the text of an Engine.IO message after its "4". Views into the text.
struct SocketIOPacket {
    SocketIOType type = SocketIOType::Connect;
    std::string_view nsp;            // "/" when none is written
    std::optional<uint64_t> ackId;   // the digits before the payload
    std::string_view payload;        // the JSON text, possibly empty
};

// Nothing for a text that is no Socket.IO packet (unknown type, an attachment count that does
// not end in "-", a namespace without its ",", an ack id that overflows).
std::optional<SocketIOPacket> ParseSocketIOPacket(std::string_view text);

// "42" [ack id] ["name", data] (or ["name"] without data), numbers in the game server's form.
std::string BuildEventFrame(std::string_view event, const Json* data, std::optional<uint64_t> ackId);

}  // namespace engine
