#pragma once
// Addresses of a Socket.IO server: "ws://host:port/socket.io/?EIO=4&transport=websocket" and its
// wss form, taken apart and put together, and what kind of host a text names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class HostKind {
    Invalid,
    Name,  // a DNS name: letters, digits and hyphens in dot-separated labels
    IPv4,
    IPv6,  // written without brackets
};

// A bracketed IPv6 literal ("[::1]") is taken as the address inside.
HostKind ClassifyHost(std::string_view host);
// 127.0.0.0/8, ::1 in any spelling, or "localhost".
bool IsLoopbackHost(std::string_view host);

struct SocketIOUrl {
    bool secure = false;  // wss
    std::string host;     // without brackets
    uint16_t port = 0;
    std::string target;   // path and query, "/socket.io/?EIO=4&transport=websocket"

    HostKind Kind() const { return ClassifyHost(host); }
    // "host:port", with brackets around an IPv6 host.
    std::string HostAndPort() const;
};

// ws:// or wss://, a valid host, an explicit port 1-65535, and a target starting with "/";
// nothing for anything else.
std::optional<SocketIOUrl> ParseSocketIOUrl(std::string_view url);
// scheme "://" host ":" port "/socket.io/?EIO=4&transport=websocket".
std::string MakeSocketIOUrl(std::string_view scheme, std::string_view host, int port);

}  // namespace engine
