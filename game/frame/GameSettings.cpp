/*
 * Builds the settings in layers: the values in the code, then the shipped file, then the player's
 * local file. Load runs Apply for each file it could read, and Apply takes a file whole or not at
 * all, so a bad one leaves the layer beneath in force. Current keeps the result until Forget drops
 * it. Address works apart from these and turns one server entry into a URL or an error line.
 */
#include "game/frame/GameSettings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/json/FieldSerializer.h"
#include "engine/net/SocketIOUrl.h"
#include "engine/platform/DataFolder.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Settings: ");

constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::unique_ptr<GameSettings>& Loaded() {
    static std::unique_ptr<GameSettings> settings;
    return settings;
}

std::string Joined(const engine::FieldProblems& problems) {
    std::string out;
    for (const std::string& p : problems) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

void GameSettings::Apply(GameSettings& settings, const std::string& text, const std::string& source) {
    // Changes go to a copy, so one bad field drops the whole file: a local file with a good host
    // and a connectTimeoutMs of 0 changes neither.
    GameSettings changed = settings;
    engine::FieldProblems problems = engine::FieldsFromText(text, changed);
    if (problems.empty() && changed.connectTimeoutMs <= 0) problems.push_back("connectTimeoutMs: expected a positive number");
    const ContentStoreSettings& store = changed.contentStore;
    if (problems.empty() && (store.connectTimeoutMs <= 0 || store.stallTimeoutMs <= 0 || store.totalTimeoutMs <= 0))
        problems.push_back("contentStore: expected positive time-outs");
    if (!problems.empty()) {
        kLog.Error(source + " is not used (" + Joined(problems) + ")");
        return;
    }
    settings = std::move(changed);
}

GameSettings GameSettings::Load() {
    GameSettings settings;
    const engine::ResourceText shipped = engine::Resources::ReadText(kResource, kMaxFileBytes);
    if (shipped)
        Apply(settings, *shipped.text, kResource);
    else
        engine::Log::Error(std::string("Settings: ") + kResource + " couldn't be read (" + shipped.error +
                           "); using the built-in settings");

    const std::filesystem::path folder = engine::DataFolder::Location();
    if (folder.empty()) return settings;
    const std::filesystem::path local = folder / kLocalFile;
    std::error_code ec;
    // Having no local file is no error, so nothing is logged.
    if (!std::filesystem::exists(local, ec)) return settings;
    const auto size = std::filesystem::file_size(local, ec);
    // Checked before reading, so an oversized file is not loaded into memory; exactly 65536 bytes
    // still passes.
    if (ec || size > kMaxFileBytes) {
        kLog.Error(local.string() + " is not used (" +
                   (ec ? "unreadable" : "larger than " + std::to_string(kMaxFileBytes) + " bytes") + ")");
        return settings;
    }
    std::ifstream in(local, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that could not be opened, which sets the stream's fail bit without its
    // end-of-file bit.
    if (!in.good() && !in.eof()) {
        kLog.Error(local.string() + " is not used (unreadable)");
        return settings;
    }
    Apply(settings, text, local.string());
    return settings;
}

GameSettings& GameSettings::Current() {
    std::unique_ptr<GameSettings>& settings = Loaded();
    if (!settings) settings = std::make_unique<GameSettings>(Load());
    return *settings;
}

// References from an earlier Current() dangle after this, so callers must fetch the settings
// again.
void GameSettings::Forget() { Loaded().reset(); }

GameServerAddress GameSettings::Address(const GameServerEntry& entry, bool production) {
    if (entry.host.empty()) return {"", "Server: no game server configured"};
    if (engine::ClassifyHost(entry.host) == engine::HostKind::Invalid)
        return {"", "Server: the game server host \"" + entry.host + "\" is malformed"};
    if (entry.port < 1 || entry.port > 65535)
        return {"", "Server: the game server port " + std::to_string(entry.port) + " is out of range"};
    // The match is exact, so "WSS" in capitals is refused too.
    if (entry.scheme != "ws" && entry.scheme != "wss")
        return {"", "Server: the game server scheme \"" + entry.scheme + "\" is neither ws nor wss"};
    // A production entry with ws has passed the scheme check and stops here whatever its host,
    // even localhost.
    if (production && entry.scheme != "wss") return {"", "Server: the production game server must use wss"};
    if (entry.scheme == "ws" && !engine::IsLoopbackHost(entry.host))
        return {"", "Server: ws is allowed only to a loopback development host, not \"" + entry.host + "\""};
    return {engine::MakeSocketIOUrl(entry.scheme, entry.host, entry.port), ""};
}

}  // namespace Vorrendal
