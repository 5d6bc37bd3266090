/*
 * Checks the text side of the Engine.IO and Socket.IO protocols with plain strings and no
 * connection: reading the open packet, splitting packets and building event frames. Refusal looks
 * different in the two parsers: ParseEngineIOOpen answers with a string in place of the struct,
 * while ParseSocketIOPacket answers with a result that tests false.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/net/SocketIOPacket.h"

using engine::EngineIOOpen;
using engine::SocketIOType;

TEST(SocketIOPacket, TheOpenPacketNeedsASidAndSanePingSettings) {
    const auto good = engine::ParseEngineIOOpen(
        R"({"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    ASSERT_TRUE(std::holds_alternative<EngineIOOpen>(good));
    const auto& open = std::get<EngineIOOpen>(good);
    EXPECT_EQ(open.sid, "abc");
    EXPECT_EQ(open.pingIntervalMs, 25000);
    EXPECT_EQ(open.pingTimeoutMs, 20000);
    EXPECT_EQ(open.maxPayload, 1000000);

    // A server naming no payload limit gets the protocol's default.
    const auto noLimit = engine::ParseEngineIOOpen(R"({"sid":"a","pingInterval":1,"pingTimeout":600000})");
    // An interval of 1 and a timeout of 600000 pass here, while the refused inputs below hold an
    // interval of 0 and one of 600001.
    ASSERT_TRUE(std::holds_alternative<EngineIOOpen>(noLimit));
    EXPECT_EQ(std::get<EngineIOOpen>(noLimit).maxPayload, EngineIOOpen::kDefaultMaxPayload);
    // The exponent form is accepted because 2.0E+04 is the whole number 20000; 100.5 below is not
    // whole and is refused.
    EXPECT_TRUE(std::holds_alternative<EngineIOOpen>(
        engine::ParseEngineIOOpen(R"({"sid":"a","pingInterval":2.0E+04,"pingTimeout":100})")));

    // 1e300 is a valid JSON number but fits no int, so the range has to be checked before any
    // conversion.
    for (const char* bad : {
             R"()", R"(not json)", R"([])", R"("sid")",
             R"({"pingInterval":100,"pingTimeout":100})",
             R"({"sid":"","pingInterval":100,"pingTimeout":100})",
             R"({"sid":7,"pingInterval":100,"pingTimeout":100})",
             R"({"sid":"a","pingTimeout":100})",
             R"({"sid":"a","pingInterval":0,"pingTimeout":100})",
             R"({"sid":"a","pingInterval":-5,"pingTimeout":100})",
             R"({"sid":"a","pingInterval":100.5,"pingTimeout":100})",
             R"({"sid":"a","pingInterval":"100","pingTimeout":100})",
             R"({"sid":"a","pingInterval":600001,"pingTimeout":100})",
             R"({"sid":"a","pingInterval":100,"pingTimeout":1e300})",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(std::holds_alternative<std::string>(engine::ParseEngineIOOpen(bad)));
    }
}

TEST(SocketIOPacket, PacketsAreTakenApartAfterTheirNamespace) {
    struct Case {
        const char* text;
        SocketIOType type;
        const char* nsp;
        std::optional<uint64_t> ackId;
        const char* payload;
    };
    // After the type digit come an attachment count with a dash (types 5 and 6), a namespace, an
    // ack id and the payload. So "61-/a,3[]" is type 6, one attachment, namespace "/a", id 3,
    // payload "[]", and "212[...]" is type 2 with id 12. A missing namespace reads as "/".
    const Case cases[] = {
        {"0{\"sid\":\"x\"}", SocketIOType::Connect, "/", std::nullopt, "{\"sid\":\"x\"}"},
        {"1", SocketIOType::Disconnect, "/", std::nullopt, ""},
        {"2[\"e\",1]", SocketIOType::Event, "/", std::nullopt, "[\"e\",1]"},
        {"212[\"e\"]", SocketIOType::Event, "/", 12, "[\"e\"]"},
        {"30[]", SocketIOType::Ack, "/", 0, "[]"},
        {"318446744073709551615[1]", SocketIOType::Ack, "/", 18446744073709551615ull, "[1]"},
        {"3/admin,7[1]", SocketIOType::Ack, "/admin", 7, "[1]"},
        {"1/admin", SocketIOType::Disconnect, "/admin", std::nullopt, ""},
        {"4{\"message\":\"no\"}", SocketIOType::ConnectError, "/", std::nullopt, "{\"message\":\"no\"}"},
        {"51-[\"e\",{\"_placeholder\":true,\"num\":0}]", SocketIOType::BinaryEvent, "/", std::nullopt,
         "[\"e\",{\"_placeholder\":true,\"num\":0}]"},
        {"61-/a,3[]", SocketIOType::BinaryAck, "/a", 3, "[]"},
        {"35", SocketIOType::Ack, "/", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto packet = engine::ParseSocketIOPacket(c.text);
        // The reads below need a packet. ASSERT leaves the whole test, so the rows after a refused
        // one do not run.
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->type, c.type);
        EXPECT_EQ(packet->nsp, c.nsp);
        // Compared as optionals, so the id 0 of "30[]" stays distinct from no id.
        EXPECT_EQ(packet->ackId, c.ackId);
        EXPECT_EQ(packet->payload, c.payload);
    }
    // 18446744073709551616 is 2^64, which would wrap to 0 in a uint64_t and pass for another
    // call's id, so it must be refused.
    for (const char* bad : {
             "", "7", "x", "9[]",
             "318446744073709551616[1]",  // one past the largest id
             "399999999999999999999999[1]",
             "5[\"e\"]",                  // a binary packet without its attachment count
             "5x-[]",
             "5-[]",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::ParseSocketIOPacket(bad));
    }
}

TEST(SocketIOPacket, EventFramesCarryTheirAckIdAndTheServersNumbers) {
    // 12345678 is written with seven significant digits, 1.234568E+07, while 5 stays plain. Keys
    // keep the order given here; sorted, goldCoins would come before id.
    const engine::Json data = {{"id", "g1"}, {"goldCoins", 12345678}, {"lives", 5}};
    EXPECT_EQ(engine::BuildEventFrame("saveData", &data, std::nullopt),
              R"(42["saveData",{"id":"g1","goldCoins":1.234568E+07,"lives":5}])");
    EXPECT_EQ(engine::BuildEventFrame("createGuest", &data, 17),
              R"(4217["createGuest",{"id":"g1","goldCoins":1.234568E+07,"lives":5}])");
    // Null data leaves the array with just the event name, and the id 0 is still written, so "420"
    // is "42" followed by "0".
    EXPECT_EQ(engine::BuildEventFrame("getForcedAdsConfig", nullptr, 0), R"(420["getForcedAdsConfig"])");
    const engine::Json text = "a \"quoted\" text";
    EXPECT_EQ(engine::BuildEventFrame("say \"hi\"", &text, std::nullopt), R"(42["say \"hi\"","a \"quoted\" text"])");
}
