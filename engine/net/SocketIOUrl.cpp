/*
 * Takes a WebSocket address apart into scheme, host, port and target, puts one together, and sorts
 * hosts into IPv4, IPv6, DNS name or invalid. ClassifyHost decides for the rest: parsing refuses
 * what it calls Invalid, the loopback test switches on its answer, and writing adds brackets where
 * it says IPv6. A parsed host is held bare and gets its brackets back only when text is written.
 * No name is looked up and no state is kept between calls.
 */
#include "engine/net/SocketIOUrl.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace engine {

namespace {

// Strips a matched pair only. "[::1" keeps its bracket and then fails every form ClassifyHost
// tries.
std::string_view Unbracketed(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > 253) return false;
    std::string_view last;
    size_t start = 0;
    // With <= a trailing dot is still examined: for "a." the second pass starts at 2, finds an
    // empty label and refuses the name. "a.b" ends with start at 4, past its size of 3.
    while (start <= name.size()) {
        const size_t dot = std::min(name.find('.', start), name.size());
        const std::string_view label = name.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        last = label;
        start = dot + 1;
    }
    // A name ending in digits only would be read as a short IPv4 form ("127.1") by the resolver.
    return !std::all_of(last.begin(), last.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// "[host]" for an IPv6 host. Appended piece by piece: GCC 12 at -O3 warns falsely about
// overlapping copies in "[" + host + "]".
std::string ShownHost(std::string_view bare) {
    std::string out;
    const bool v6 = ClassifyHost(bare) == HostKind::IPv6;
    out.reserve(bare.size() + 2);
    if (v6) out.push_back('[');
    out.append(bare);
    if (v6) out.push_back(']');
    return out;
}

}  // namespace

HostKind ClassifyHost(std::string_view host) {
    const bool bracketed = host.size() >= 2 && host.front() == '[';
    host = Unbracketed(host);
    if (host.empty() || host.size() > 253) return HostKind::Invalid;
    // inet_pton needs a terminated string, which a view does not promise.
    const std::string text(host);
    unsigned char buffer[sizeof(in6_addr)];
    if (!bracketed && inet_pton(AF_INET, text.c_str(), buffer) == 1) return HostKind::IPv4;
    if (inet_pton(AF_INET6, text.c_str(), buffer) == 1) return HostKind::IPv6;
    if (bracketed) return HostKind::Invalid;
    return ValidName(host) ? HostKind::Name : HostKind::Invalid;
}

bool IsLoopbackHost(std::string_view host) {
    const HostKind kind = ClassifyHost(host);
    const std::string text(Unbracketed(host));
    switch (kind) {
    case HostKind::IPv4: {
        in_addr address{};
        inet_pton(AF_INET, text.c_str(), &address);
        return (ntohl(address.s_addr) >> 24) == 127;
    }
    case HostKind::IPv6: {
        in6_addr address{};
        inet_pton(AF_INET6, text.c_str(), &address);
        // Compared as bytes, so "0:0:0:0:0:0:0:1" matches as well as "::1".
        return std::memcmp(&address, &in6addr_loopback, sizeof address) == 0;
    }
    case HostKind::Name: {
        std::string lower = text;
        // Host names ignore case, so "LocalHost" counts too.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower == "localhost";
    }
    case HostKind::Invalid: return false;
    }
    return false;
}

std::string SocketIOUrl::HostAndPort() const {
    std::string out = ShownHost(host);
    out.push_back(':');
    out.append(std::to_string(port));
    return out;
}

std::optional<SocketIOUrl> ParseSocketIOUrl(std::string_view url) {
    SocketIOUrl out;
    if (url.starts_with("ws://")) {
        url.remove_prefix(5);
    } else if (url.starts_with("wss://")) {
        out.secure = true;
        url.remove_prefix(6);
    } else {
        return std::nullopt;
    }
    const size_t slash = url.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view authority = url.substr(0, slash);
    out.target = std::string(url.substr(slash));
    // The port follows the last colon, after the closing bracket of an IPv6 host.
    const size_t colon = authority.rfind(':');
    const size_t bracket = authority.rfind(']');
    // In "[::1]" the last colon is at 2 and the bracket at 4, so that colon belongs to the address
    // and no port was given.
    if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket)) return std::nullopt;
    const std::string_view host = authority.substr(0, colon);
    const std::string_view portText = authority.substr(colon + 1);
    const HostKind kind = ClassifyHost(host);
    if (kind == HostKind::Invalid) return std::nullopt;
    // An IPv6 host needs its brackets here, or its own colons would be read as the port's.
    if (kind == HostKind::IPv6 && host.front() != '[') return std::nullopt;
    unsigned port = 0;
    // The parse must end exactly at the end of the text, which refuses "80x". from_chars takes no
    // plus sign or leading space, and no minus for an unsigned value.
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || port == 0 ||
        port > 65535)
        return std::nullopt;
    out.host = std::string(Unbracketed(host));
    out.port = static_cast<uint16_t>(port);
    // A space or control character would break the HTTP request line that carries the target.
    for (char c : out.target)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
    return out;
}

// The host may come bare or bracketed: "::1" and "[::1]" both give "[::1]", since the brackets are
// stripped first and added again by kind.
std::string MakeSocketIOUrl(std::string_view scheme, std::string_view host, int port) {
    std::string out(scheme);
    out.append("://");
    out.append(ShownHost(Unbracketed(host)));
    out.push_back(':');
    out.append(std::to_string(port));
    out.append("/socket.io/?EIO=4&transport=websocket");
    return out;
}

}  // namespace engine
