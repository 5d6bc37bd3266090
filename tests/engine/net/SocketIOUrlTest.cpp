/*
 * Checks how a socket address is judged, split and built as text. Hosts are first classified on
 * their own, then whole addresses are parsed or refused, and the last test feeds built addresses
 * back to the parser so that the two cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/SocketIOUrl.h"

using engine::HostKind;

TEST(SocketIOUrl, HostsAreClassifiedAndLoopbackIsOnlyLoopback) {
    struct Case {
        const char* host;
        HostKind kind;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", HostKind::IPv4, true},
        {"127.255.3.4", HostKind::IPv4, true},
        {"128.0.0.1", HostKind::IPv4, false},
        {"10.1.2.3", HostKind::IPv4, false},
        {"::1", HostKind::IPv6, true},
        {"[::1]", HostKind::IPv6, true},
        {"0:0:0:0:0:0:0:1", HostKind::IPv6, true},
        {"::2", HostKind::IPv6, false},
        {"::ffff:127.0.0.1", HostKind::IPv6, false},
        {"localhost", HostKind::Name, true},
        {"LOCALHOST", HostKind::Name, true},
        {"localhost.example.com", HostKind::Name, false},
        {"game-server.example.com", HostKind::Name, false},
        {"", HostKind::Invalid, false},
        {"127.1", HostKind::Invalid, false},  // a resolver would read it as 127.0.0.1
        {"1.2.3.4.5", HostKind::Invalid, false},
        {"-bad.example.com", HostKind::Invalid, false},
        {"bad-.example.com", HostKind::Invalid, false},
        {"a..b", HostKind::Invalid, false},
        {"trailing.dot.", HostKind::Invalid, false},
        {"white space", HostKind::Invalid, false},
        {"host:5000", HostKind::Invalid, false},
        {"[127.0.0.1]", HostKind::Invalid, false},
        {"[::1", HostKind::Invalid, false},
        {"user@host", HostKind::Invalid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(engine::ClassifyHost(c.host), c.kind);
        // Checked for the invalid hosts too: text that is no host must not pass as loopback.
        EXPECT_EQ(engine::IsLoopbackHost(c.host), c.loopback);
    }
    EXPECT_EQ(engine::ClassifyHost(std::string(64, 'a') + ".com"), HostKind::Invalid);  // a label over 63
}

TEST(SocketIOUrl, AddressesAreTakenApartOrRefused) {
    const auto url = engine::ParseSocketIOUrl("wss://game.example.com:443/socket.io/?EIO=4&transport=websocket");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->secure);
    EXPECT_EQ(url->host, "game.example.com");
    EXPECT_EQ(url->port, 443);
    EXPECT_EQ(url->target, "/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(url->HostAndPort(), "game.example.com:443");

    const auto v6 = engine::ParseSocketIOUrl("ws://[::1]:5000/socket.io/");
    ASSERT_TRUE(v6);
    EXPECT_FALSE(v6->secure);
    // The host is kept without its brackets and HostAndPort puts them back; without them
    // "::1:5000" would not show where the address ends and the port begins.
    EXPECT_EQ(v6->host, "::1");
    EXPECT_EQ(v6->HostAndPort(), "[::1]:5000");

    // Ports run from 1 to 65535, and "50a" is refused rather than read as 50. 65536 would become 0
    // if cut to 16 bits. A space in the target would break the HTTP request line, whose parts are
    // separated by spaces.
    for (const char* bad : {
             "http://127.0.0.1:5000/socket.io/",
             "ws://127.0.0.1/socket.io/",        // the port is always written
             "ws://127.0.0.1:0/socket.io/",
             "ws://127.0.0.1:65536/socket.io/",
             "ws://127.0.0.1:50a/socket.io/",
             "ws://127.0.0.1:5000",              // no target
             "ws://::1:5000/socket.io/",         // an IPv6 host needs its brackets
             "ws://:5000/socket.io/",
             "ws://bad host:5000/x",
             "ws://127.0.0.1:5000/socket io/",
             "",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::ParseSocketIOUrl(bad));
    }
}

TEST(SocketIOUrl, AMadeAddressReadsBack) {
    EXPECT_EQ(engine::MakeSocketIOUrl("ws", "127.0.0.1", 5000), "ws://127.0.0.1:5000/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(engine::MakeSocketIOUrl("ws", "::1", 5000), "ws://[::1]:5000/socket.io/?EIO=4&transport=websocket");
    // Brackets already there are not doubled.
    EXPECT_EQ(engine::MakeSocketIOUrl("ws", "[::1]", 5000), "ws://[::1]:5000/socket.io/?EIO=4&transport=websocket");
    // "::1" goes in bare, is bracketed in the address and comes back bare. "[::1]" would not
    // compare equal here, since the parser strips its brackets.
    for (const char* host : {"127.0.0.1", "::1", "localhost", "game.example.com"}) {
        const auto url = engine::ParseSocketIOUrl(engine::MakeSocketIOUrl("wss", host, 5443));
        ASSERT_TRUE(url) << host;
        EXPECT_EQ(url->host, host);
        EXPECT_EQ(url->port, 5443);
    }
}
