#pragma once
// The test content store: tests/peers/content-peer.js over a folder of this test's own, its
// address and CA file for the settings, and a cache and data folder of the test's own.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/platform/DataFolder.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/NodePeer.h"

namespace testing_support {

class ContentStore {
public:
    ContentStore()
        : data_(engine::DataFolder::kEnvVar, dataFolder_.Path().string()),
          peer_("content-peer.js", {"--root", root_.Path().string()}) {
        std::filesystem::create_directories(root_.Path() / "b41");
        std::filesystem::create_directories(root_.Path() / "test_chapters");
    }

    bool Ready() const { return peer_.Ready(); }
    const std::string& Failure() const { return peer_.Failure(); }
    // https://127.0.0.1:P, the base address the settings take.
    std::string Address() const { return "https://127.0.0.1:" + std::to_string(peer_.Port()); }
    const std::string& CaFile() const { return peer_.CaFile(); }
    NodePeer& Peer() { return peer_; }

    // A file the store serves at /<folder>/<name> ("b41", "chapter6").
    void Write(std::string_view name, std::string_view text, std::string_view folder = "b41") const {
        std::ofstream(root_.Path() / std::string(folder) / (std::string(name) + ".json"), std::ios::binary) << text;
    }
    void Remove(std::string_view name, std::string_view folder = "b41") const {
        std::filesystem::remove(root_.Path() / std::string(folder) / (std::string(name) + ".json"));
    }
    void WriteIndex(int count, std::string_view folder = "b41") const {
        Write("chapter_count", IndexText(count), folder);
    }
    static std::string IndexText(int count) {
        return "{\"RemoteChaptersData\": {\"chapterCount\": " + std::to_string(count) + "}}";
    }

    bool Command(engine::Json command) { return peer_.Command(std::move(command)); }
    bool Offline() { return Command({{"cmd", "offline"}}); }
    bool Online() { return Command({{"cmd", "online"}}); }

    // Requests the store saw, for one path ("/b41/chapter6") or in all.
    size_t Requests(const std::string& path = "") const {
        return peer_.Count([path](const engine::Json& j) {
            return j.value("type", "") == "request" && (path.empty() || j.value("path", "") == path);
        });
    }

    // The test's data folder, where the content cache lives.
    const std::filesystem::path& DataFolder() const { return dataFolder_.Path(); }
    std::filesystem::path CacheFolder() const { return dataFolder_.Path() / "content-cache"; }
    size_t CachedFiles() const {
        std::error_code ec;
        size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(CacheFolder(), ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            ++n;
        return n;
    }

private:

    TempFolder root_;
    TempFolder dataFolder_;
    ScopedEnv data_;
    NodePeer peer_;
};

}  // namespace testing_support
