#pragma once
// `engine::ContentClient`: content bundles by address. A versioned request is served from the
// on-disk cache when it holds one that still passes the game's check, with no network and
// response code 0; otherwise it is downloaded, checked on the main thread, kept once the check
// passes, and answered with the HTTP status. An unversioned request never touches the cache.
// Only 200 succeeds; there are no retries. Completions come as main-thread jobs of the world.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentCache.h"
#include "engine/content/ContentDownloader.h"
#include "engine/content/ContentRequest.h"

namespace engine {

class World;

struct ContentClientOptions {
    ContentTransferOptions transfer;
    std::filesystem::path cacheFolder;  // empty: nothing is kept
};

class ContentClient {
public:
    // Made on the main thread of `world`; the downloader thread starts with the first download.
    ContentClient(World& world, ContentClientOptions options);
    ~ContentClient();
    ContentClient(const ContentClient&) = delete;
    ContentClient& operator=(const ContentClient&) = delete;

    // Main thread. An address that is not https:// is refused at once, as is every request after
    // Stop(). A request completed before it returns is answered without waiting.
    ContentRequest Request(std::string address, std::optional<int> version, ContentAccept accept);
    // Cancels every transfer and joins the downloader thread; their answers never come.
    void Stop();

    const ContentCache& Cache() const { return cache_; }

private:
    World& world_;
    const ContentClientOptions options_;
    const ContentCache cache_;
    std::unique_ptr<ContentDownloader> downloader_;
    bool stopped_ = false;
};

}  // namespace engine
