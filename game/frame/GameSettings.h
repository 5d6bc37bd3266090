#pragma once
// The game's own settings (not the designers'): where the game server is and how to reach it.
// Shipped as resources/Settings.json; a settings.json in the player's data folder replaces what
// it names. A bad file gives one error line and the values before it stay.

#include <string>

#include "engine/json/Json.h"

namespace Vorrendal {

struct GameServerEntry {
    std::string scheme;
    std::string host;
    int port = 5000;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("scheme", self.scheme);
        visit("host", self.host);
        visit("port", self.port);
    }
};

struct GameServerEntries {
    GameServerEntry production{"wss", "", 5000};
    GameServerEntry development{"ws", "127.0.0.1", 5000};

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("production", self.production);
        visit("development", self.development);
    }
};

// The remote content store of the chapters past the packed ones. An empty address means none.
struct ContentStoreSettings {
    std::string address;  // https base address
    std::string caFile;   // trusted authorities; "" = the system's store
    int connectTimeoutMs = 10000;
    int stallTimeoutMs = 20000;  // this long below 1 KB/s ends a download
    int totalTimeoutMs = 120000;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("address", self.address);
        visit("caFile", self.caFile);
        visit("connectTimeoutMs", self.connectTimeoutMs);
        visit("stallTimeoutMs", self.stallTimeoutMs);
        visit("totalTimeoutMs", self.totalTimeoutMs);
    }
};

// Where an entry leads, or why it leads nowhere.
struct GameServerAddress {
    std::string url;    // ws[s]://host:port/socket.io/?EIO=4&transport=websocket
    std::string error;  // the one error line to log; empty when the entry is usable

    bool Ok() const { return error.empty(); }
};

class GameSettings {
public:
    static constexpr const char* kResource = "Settings.json";
    static constexpr const char* kLocalFile = "settings.json";

    GameServerEntries gameServer;
    std::string caFile;            // trusted authorities for wss; "" = the system's store
    int connectTimeoutMs = 10000;
    ContentStoreSettings contentStore;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("gameServer", self.gameServer);
        visit("caFile", self.caFile);
        visit("connectTimeoutMs", self.connectTimeoutMs);
        visit("contentStore", self.contentStore);
    }

    // The shipped file, then the data folder's over it.
    static GameSettings Load();
    // Loaded on first use and kept for the process; tests change it in place.
    static GameSettings& Current();
    // The next Current() loads again (a new run).
    static void Forget();

    // The entry checked before anything connects: production must be wss, development may be ws
    // only to a loopback host (127.0.0.0/8, ::1, "localhost"); the host must be there and well
    // formed and the port 1-65535. Saves and ids must not travel in the clear to an unchecked peer.
    static GameServerAddress Address(const GameServerEntry& entry, bool production);

private:
    // The record with the text applied over it, or the record as it was after one error line.
    static void Apply(GameSettings& settings, const std::string& text, const std::string& source);
};

}  // namespace Vorrendal
