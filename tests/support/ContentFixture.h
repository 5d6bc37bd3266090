#pragma once
// Chapter content for tests: the fixture chapter in the source tree, and a resources folder of a
// test's own to write chapter files into, used by the game for as long as it exists. The folder
// starts with the shipped settings, as the program's resources hold them.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/json/Json.h"
#include "tests/engine/platform/TempFolder.h"

namespace testing_support {

// tests/fixtures, found beside this header.
inline std::filesystem::path FixturesFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures";
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The designers' configuration of the source tree, as the program's resources hold it.
inline std::string ShippedConfigurationText() {
    return ReadFile(FixturesFolder().parent_path().parent_path() / "resources" / "GameConfiguration.json");
}

// The fixture chapter 1: every goal kind and tile kind, no faults, no warnings.
inline std::filesystem::path FixtureChapterPath() { return FixturesFolder() / "AssetBundles" / "chapter1.json"; }
inline std::string FixtureChapterText() { return ReadFile(FixtureChapterPath()); }
inline engine::Json FixtureChapterJson() { return *engine::ParseJson(FixtureChapterText()).value; }

// resources/ of the source tree.
inline std::filesystem::path SourceResources() { return FixturesFolder().parent_path().parent_path() / "resources"; }

class ContentFolder {
public:
    ContentFolder() : env_(engine::Resources::kEnvVar, temp_.Path().string()) {
        std::filesystem::create_directories(temp_.Path() / "AssetBundles");
        WriteText("Settings.json", ReadFile(SourceResources() / "Settings.json"));
    }

    // A file of the folder, such as "GameConfiguration.json".
    void WriteText(const std::filesystem::path& relativePath, std::string_view text) const {
        std::ofstream(temp_.Path() / relativePath, std::ios::binary) << text;
    }
    void WriteChapterText(int chapterNumber, std::string_view text) const {
        WriteText(std::filesystem::path("AssetBundles") / ("chapter" + std::to_string(chapterNumber) + ".json"), text);
    }
    void WriteChapter(int chapterNumber, const engine::Json& json) const {
        WriteChapterText(chapterNumber, engine::Dump(json));
    }
    // The designers' configuration of the source tree, as the program's resources hold it.
    void WriteShippedConfiguration() const {
        WriteText("GameConfiguration.json", ShippedConfigurationText());
    }

private:
    TempFolder temp_;
    ScopedEnv env_;
};

}  // namespace testing_support
