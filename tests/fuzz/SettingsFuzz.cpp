// The settings reader on any bytes as the player's own settings.json, read over the shipped file:
// nothing crashes, and an address it gives leads only where it may (wss for production, ws only
// to a loopback host).

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/net/SocketIOUrl.h"
#include "game/frame/GameSettings.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Keeps one temporary folder for the whole run, made before the first input and removed at exit.
// Each input overwrites the settings file in it, and the settings are then loaded in the usual
// way, through the folders named in the environment. Both server entries are turned into addresses
// and checked against the rule for their kind.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    // With an error code a failed removal does not throw, which would end the program during exit.
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    std::string pattern = (std::filesystem::temp_directory_path() / "marrowick-fuzz-settings-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so from here on the pattern is the
    // folder's path.
    if (!mkdtemp(pattern.data())) fuzz_support::Broken("a folder for the settings file");
    Folder() = pattern;
    // Registered after Folder() was first used: exit work runs in reverse order, so the path still
    // exists when RemoveFolder reads it.
    std::atexit(RemoveFolder);
    setenv("MARROWICK_DATA_DIR", pattern.c_str(), 1);
    setenv("MARROWICK_RESOURCES_DIR", MARROWICK_SOURCE_RESOURCES, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_support::Expect;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before Load opens it.
    std::ofstream(Folder() / Vorrendal::GameSettings::kLocalFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const Vorrendal::GameSettings settings = Vorrendal::GameSettings::Load();
    Expect(settings.connectTimeoutMs > 0, "a connection waits some time");
    for (const bool production : {true, false}) {
        const Vorrendal::GameServerEntry& entry =
            production ? settings.gameServer.production : settings.gameServer.development;
        const Vorrendal::GameServerAddress address = Vorrendal::GameSettings::Address(entry, production);
        Expect(address.Ok() != address.url.empty(), "an address or a reason");
        if (!address.Ok()) continue;
        Expect(!production || address.url.starts_with("wss://"), "production goes over wss");
        Expect(!address.url.starts_with("ws://") || engine::IsLoopbackHost(entry.host), "ws only to a loopback host");
    }
    return 0;
}
