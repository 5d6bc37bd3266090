#include "game/frame/GameConfiguration.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/json/FieldSerializer.h"

namespace Vorrendal {

namespace {
constexpr const char* kResource = "GameConfiguration.json";
}

GameConfiguration GameConfiguration::FromJsonText(const std::string& text, const std::string& source,
                                                  std::vector<std::string>* problems) {
    GameConfiguration config;
    const engine::FieldProblems found = engine::FieldsFromText(text, config);
    for (const std::string& p : found) engine::Log::Error("Game configuration " + source + ": " + p);
    if (problems) *problems = found;
    return config;
}

const GameConfiguration& GameConfiguration::Shipped() {
    // One record per resources folder, each read once and kept for the rest of the process, so a
    // reference handed out earlier stays good when the folder changes (a test's own content).
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<const GameConfiguration>> byFolder;
    std::lock_guard lock(mutex);
    std::unique_ptr<const GameConfiguration>& shipped = byFolder[engine::Resources::Folder()];
    if (!shipped) {
        const engine::ResourceText file = engine::Resources::ReadText(kResource);
        if (!file) {
            engine::Log::Error("Game configuration couldn't be read (" + file.error + "); using the built-in defaults");
            shipped = std::make_unique<const GameConfiguration>();
        } else {
            shipped = std::make_unique<const GameConfiguration>(FromJsonText(*file.text, kResource));
        }
    }
    return *shipped;
}

}  // namespace Vorrendal
