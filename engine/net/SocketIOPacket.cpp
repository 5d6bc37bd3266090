/*
 * Reads the Engine.IO handshake and the header of Socket.IO packets, and prints outgoing event
 * frames. Bad input is reported through the return value: a reason text for the handshake, nullopt
 * for a packet. A packet's payload is cut off as text and not checked here.
 */
#include "engine/net/SocketIOPacket.h"

#include <charconv>
#include <limits>

namespace engine {

namespace {

// A positive integer (written as one, or as a float with no fraction) no larger than max.
std::optional<int64_t> PositiveInteger(const Json* value, int64_t max) {
    if (!value) return std::nullopt;
    // Tested before is_number_integer(), which is also true for unsigned values. Comparing as
    // uint64_t makes a number beyond int64_t fail instead of turning negative.
    if (value->is_number_unsigned()) {
        const auto v = value->get<Json::number_unsigned_t>();
        if (v >= 1 && v <= static_cast<uint64_t>(max)) return static_cast<int64_t>(v);
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        const auto v = value->get<Json::number_integer_t>();
        if (v >= 1 && v <= max) return v;
        return std::nullopt;
    }
    if (value->is_number_float()) {
        const double v = value->get<double>();
        // The round trip through int64_t rejects fractions: 25000.0 passes, while 25000.5 becomes
        // 25000 and no longer matches.
        if (v >= 1 && v <= static_cast<double>(max) && static_cast<double>(static_cast<int64_t>(v)) == v)
            return static_cast<int64_t>(v);
    }
    return std::nullopt;
}

}  // namespace

std::variant<EngineIOOpen, std::string> ParseEngineIOOpen(std::string_view json) {
    ParseResult parsed = ParseJson(json);
    if (!parsed.Ok()) return std::string("not JSON");
    const Json& open = *parsed.value;
    if (!open.is_object()) return std::string("not a JSON object");
    EngineIOOpen out;
    out.sid = GetString(Find(open, "sid"), "");
    if (out.sid.empty()) return std::string("no sid");
    const auto interval = PositiveInteger(Find(open, "pingInterval"), EngineIOOpen::kMaxPingMs);
    if (!interval) return std::string("pingInterval is not a positive integer up to 10 minutes");
    const auto timeout = PositiveInteger(Find(open, "pingTimeout"), EngineIOOpen::kMaxPingMs);
    if (!timeout) return std::string("pingTimeout is not a positive integer up to 10 minutes");
    out.pingIntervalMs = *interval;
    out.pingTimeoutMs = *timeout;
    // Unlike the ping times, a missing or unusable maxPayload does not refuse the handshake; the
    // default is used.
    out.maxPayload = PositiveInteger(Find(open, "maxPayload"), std::numeric_limits<int64_t>::max())
                         .value_or(EngineIOOpen::kDefaultMaxPayload);
    return out;
}

std::optional<SocketIOPacket> ParseSocketIOPacket(std::string_view text) {
    if (text.empty() || text[0] < '0' || text[0] > '6') return std::nullopt;
    SocketIOPacket packet;
    packet.type = static_cast<SocketIOType>(text[0] - '0');
    size_t at = 1;
    if (packet.type == SocketIOType::BinaryEvent || packet.type == SocketIOType::BinaryAck) {
        // The attachment count and its "-".
        const size_t dash = text.find('-', at);
        // A count is required: "51-[...]" passes, "5-[...]" and "5[...]" do not. The digits are
        // checked but the count is not kept.
        if (dash == std::string_view::npos || dash == at) return std::nullopt;
        for (size_t i = at; i < dash; ++i)
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
        at = dash + 1;
    }
    // The main namespace is left out on the wire. In 2/chat,7["x"] the namespace is /chat, the ack
    // id 7 and the payload ["x"].
    packet.nsp = "/";
    if (at < text.size() && text[at] == '/') {
        const size_t comma = text.find(',', at);
        if (comma == std::string_view::npos) {
            // A namespace alone ends the packet ("1/admin").
            packet.nsp = text.substr(at);
            at = text.size();
        } else {
            packet.nsp = text.substr(at, comma - at);
            at = comma + 1;
        }
    }
    // With no digits here, ackId stays unset, which differs from an id of 0.
    size_t digits = at;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits > at) {
        uint64_t id = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + digits, id);
        if (error != std::errc() || end != text.data() + digits) return std::nullopt;  // overflow
        packet.ackId = id;
        at = digits;
    }
    packet.payload = text.substr(at);
    return packet;
}

// Engine.IO message type 4, then Socket.IO event type 2. Event "ready" with ack id 7 and no data
// gives 427["ready"].
std::string BuildEventFrame(std::string_view event, const Json* data, std::optional<uint64_t> ackId) {
    // Printed piece by piece, so the payload is not copied into an argument array first.
    std::string frame = "42";
    if (ackId) frame += std::to_string(*ackId);
    frame += '[';
    // Going through Dump quotes the name and escapes any quotes inside it.
    frame += Dump(Json(std::string(event)));
    // A null pointer leaves the argument out, while a JSON null is still sent as one.
    if (data) {
        frame += ',';
        frame += DumpWire(*data);
    }
    frame += ']';
    return frame;
}

}  // namespace engine
