#include "game/frame/GameConfiguration.h"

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
    static const GameConfiguration shipped = [] {
        const engine::ResourceText file = engine::Resources::ReadText(kResource);
        if (!file) {
            engine::Log::Error("Game configuration couldn't be read (" + file.error + "); using the built-in defaults");
            return GameConfiguration{};
        }
        return FromJsonText(*file.text, kResource);
    }();
    return shipped;
}

}  // namespace Vorrendal
