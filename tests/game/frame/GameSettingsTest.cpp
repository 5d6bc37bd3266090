/*
 * Checks how game settings are put together and how a server entry becomes an address. The
 * built-in values are the fallback, the shipped resource comes next, and a settings.json in the
 * data folder has the last word; a bad file at either level costs one logged error and leaves the
 * values below it in force. SettingsFolder redirects the data folder through an environment
 * variable, so it has to exist before Load or Current is called. The address table needs no files
 * and hands its entries straight to Address.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/content/Resources.h"
#include "engine/json/FieldSerializer.h"
#include "engine/platform/DataFolder.h"
#include "game/frame/GameSettings.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::ContentFolder;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::TestRig;

namespace {

// Every accepted URL ends with this, directly after the port.
constexpr const char* kQuery = "/socket.io/?EIO=4&transport=websocket";

// A data folder of the test's own, with or without a settings.json in it.
class SettingsFolder {
public:
    SettingsFolder() : env_(engine::DataFolder::kEnvVar, temp_.Path().string()) {}
    void Write(const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a Load that follows reads the whole text. Binary mode keeps the bytes as given.
        std::ofstream(temp_.Path() / GameSettings::kLocalFile, std::ios::binary) << text;
    }

private:
    // Must stay declared before env_: members are built in declaration order, and env_ takes its
    // value from this folder's path. Destruction runs the other way, so env_ goes while the folder
    // still exists.
    TempFolder temp_;
    ScopedEnv env_;
};

}  // namespace

TEST(GameSettings, TheShippedFileNamesNoProductionServerAndALoopbackDevelopmentOne) {
    TestRig rig;
    // Left empty, so what is loaded below comes from the shipped file and not from a settings.json
    // on the machine running the test.
    SettingsFolder folder;
    const GameSettings s = GameSettings::Load();
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
    EXPECT_EQ(s.gameServer.production.scheme, "wss");
    EXPECT_EQ(s.gameServer.production.host, "");
    EXPECT_EQ(s.gameServer.production.port, 5000);
    EXPECT_EQ(s.gameServer.development.scheme, "ws");
    EXPECT_EQ(s.gameServer.development.host, "127.0.0.1");
    EXPECT_EQ(s.gameServer.development.port, 5000);
    EXPECT_EQ(s.caFile, "");
    EXPECT_EQ(s.connectTimeoutMs, 10000);

    // The scheme and port are usable here; the empty host alone makes this entry count as no
    // server.
    EXPECT_EQ(GameSettings::Address(s.gameServer.production, true).error, "Server: no game server configured");
    EXPECT_EQ(GameSettings::Address(s.gameServer.development, false).url, std::string("ws://127.0.0.1:5000") + kQuery);
}

TEST(GameSettings, TheBuiltInValuesAreTheShippedOnes) {
    // So a missing resources file still connects nowhere unchecked.
    TestRig rig;
    const engine::ResourceText shipped = engine::Resources::ReadText(GameSettings::kResource);
    // An assertion that ends the test, because the next line dereferences the text.
    ASSERT_TRUE(shipped) << shipped.error;
    // Both sides are compared as whole JSON values, so changing a default in the code or in the
    // shipped file alone fails here.
    EXPECT_EQ(engine::FieldsToJson(GameSettings{}), *engine::ParseJson(*shipped.text).value);
}

TEST(GameSettings, TheDataFolderFileReplacesOnlyWhatItNames) {
    TestRig rig;
    SettingsFolder folder;
    folder.Write(R"({"gameServer":{"development":{"port":5123}},"caFile":"/tmp/ca.pem"})");
    const GameSettings s = GameSettings::Load();
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
    // The merge goes member by member inside nested objects: naming only the port gives 5123 but
    // keeps the host and scheme beside it.
    EXPECT_EQ(s.gameServer.development.port, 5123);
    EXPECT_EQ(s.gameServer.development.host, "127.0.0.1");
    EXPECT_EQ(s.gameServer.development.scheme, "ws");
    EXPECT_EQ(s.gameServer.production.scheme, "wss");
    EXPECT_EQ(s.caFile, "/tmp/ca.pem");
    EXPECT_EQ(s.connectTimeoutMs, 10000);
}

TEST(GameSettings, ABadDataFolderFileGivesOneErrorAndChangesNothing) {
    // Each bad file also names a good member: nothing of a bad file is taken.
    for (const char* text : {
             R"({"caFile":"/x.pem", "gameServer": )",
             R"({"caFile":"/x.pem", "gameServer":{"development":{"port":"5001"}}})",
             R"({"caFile":"/x.pem", "gameServer":{"production":"wss://example.com"}})",
             R"({"caFile":"/x.pem", "connectTimeoutMs":0})",
             R"(["caFile"])",
         }) {
        SCOPED_TRACE(text);
        // Made anew for each text, so the error counts below belong to this text alone.
        TestRig rig;
        SettingsFolder folder;
        folder.Write(text);
        const GameSettings s = GameSettings::Load();
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 1);
        // With the total above also 1, this shows that the single error is the settings one and
        // nothing else was logged as an error.
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Settings: "), 1);
        EXPECT_EQ(s.caFile, "");
        EXPECT_EQ(s.gameServer.development.port, 5000);
        EXPECT_EQ(s.connectTimeoutMs, 10000);
    }
}

TEST(GameSettings, ABadShippedFileGivesOneErrorAndTheBuiltInValues) {
    TestRig rig;
    ContentFolder content;
    SettingsFolder folder;
    // The JSON is well formed but the host is a number, so the file fails on type rather than on
    // syntax.
    content.WriteText(GameSettings::kResource, R"({"gameServer":{"development":{"host":7}}})");
    const GameSettings s = GameSettings::Load();
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_EQ(s.gameServer.development.host, "127.0.0.1");
}

TEST(GameSettings, CurrentIsLoadedOnceUntilForgotten) {
    TestRig rig;
    SettingsFolder folder;
    // Another test in the same process may already have filled the cached settings, so the test
    // starts by dropping them.
    GameSettings::Forget();
    // Writes through the returned reference. The next call sees 6001 only if it hands back the
    // same object without loading again; after Forget the port is 5000 once more.
    GameSettings::Current().gameServer.development.port = 6001;
    EXPECT_EQ(GameSettings::Current().gameServer.development.port, 6001);
    GameSettings::Forget();
    EXPECT_EQ(GameSettings::Current().gameServer.development.port, 5000);
}

TEST(GameSettings, OnlyCheckedEntriesLeadToAnAddress) {
    struct Case {
        const char* scheme;
        const char* host;
        int port;
        bool production;
        std::string expect;  // the URL, or the error line
    };
    const std::string noServer = "Server: no game server configured";
    const std::string needsWss = "Server: the production game server must use wss";
    const auto clear = [](const std::string& host) {
        return "Server: ws is allowed only to a loopback development host, not \"" + host + "\"";
    };
    const auto malformed = [](const std::string& host) {
        return "Server: the game server host \"" + host + "\" is malformed";
    };
    const Case cases[] = {
        {"wss", "", 5000, true, noServer},
        {"ws", "", 5000, false, noServer},
        {"wss", "game.example.com", 443, true, std::string("wss://game.example.com:443") + kQuery},
        {"ws", "game.example.com", 5000, true, needsWss},
        {"ws", "127.0.0.1", 5000, true, needsWss},
        {"ws", "127.0.0.1", 5000, false, std::string("ws://127.0.0.1:5000") + kQuery},
        {"ws", "127.8.9.10", 5000, false, std::string("ws://127.8.9.10:5000") + kQuery},
        {"ws", "localhost", 5001, false, std::string("ws://localhost:5001") + kQuery},
        {"ws", "LocalHost", 5001, false, std::string("ws://LocalHost:5001") + kQuery},
        {"ws", "::1", 5000, false, std::string("ws://[::1]:5000") + kQuery},
        {"ws", "[::1]", 5000, false, std::string("ws://[::1]:5000") + kQuery},
        {"wss", "10.0.0.5", 5000, false, std::string("wss://10.0.0.5:5000") + kQuery},
        {"ws", "10.0.0.5", 5000, false, clear("10.0.0.5")},
        {"ws", "128.0.0.1", 5000, false, clear("128.0.0.1")},
        {"ws", "::2", 5000, false, clear("::2")},
        {"ws", "localhost.example.com", 5000, false, clear("localhost.example.com")},
        {"ws", "bad host", 5000, false, malformed("bad host")},
        {"ws", "127.1", 5000, false, malformed("127.1")},
        {"wss", "host:5000", 5000, true, malformed("host:5000")},
        {"wss", "-host.example.com", 5000, true, malformed("-host.example.com")},
        {"http", "127.0.0.1", 5000, false, "Server: the game server scheme \"http\" is neither ws nor wss"},
        {"WS", "127.0.0.1", 5000, false, "Server: the game server scheme \"WS\" is neither ws nor wss"},
        {"ws", "127.0.0.1", 0, false, "Server: the game server port 0 is out of range"},
        {"ws", "127.0.0.1", 65536, false, "Server: the game server port 65536 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + "://" + c.host + ":" + std::to_string(c.port) +
                     (c.production ? " production" : " development"));
        const GameServerAddress address = GameSettings::Address({c.scheme, c.host, c.port}, c.production);
        EXPECT_EQ(address.Ok() ? address.url : address.error, c.expect);
        // The line above looks at one of the two strings only. This adds that an accepted address
        // has a URL and no error text.
        EXPECT_EQ(address.Ok(), address.error.empty() && !address.url.empty());
    }
}
