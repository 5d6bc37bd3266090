/*
 * Delivers chapter data by number, from the packed files or the content store, and keeps one
 * chapter as the current one. getChapterData picks the source; a remote chapter goes through
 * chapterRequest, which reads the index, downloads what is new in loadAllNewChapters and hands
 * over the wanted chapter in getRemoteChapter. These paths share currentLoadedBundle with its
 * number, bundleCache and the download flags in PPChapterData. OnCreated must set the addresses
 * before OnStarted begins the prefetch. A callback may run more than once for one request, with a
 * null chapter for progress or failure.
 */
#include "game/map/ChapterAssetsManager.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "game/board/ChapterContentLoader.h"
#include "game/data/PPChapterData.h"
#include "game/data/PPLevelData.h"
#include "game/frame/GameSettings.h"
#include "game/map/ChapterManager.h"
#include "game/social/Analytics.h"

namespace Vorrendal {

namespace {

using Status = EnChapterFetchStatus;

const engine::LogArea kLog("AWS: ");
constexpr const char* kCacheFolder = "content-cache";

std::string Text(int n) { return std::to_string(n); }

struct IndexResult {
    Status status = Status::unableToCheck;
    int count = 0;
};

// The index is outside input: only a whole count the game can page through is used.
std::shared_ptr<engine::ContentBundle> AcceptIndex(std::string_view body, std::string& why) {
    const ChapterCountCheck check = ChapterContentLoader::CheckChapterCount(body);
    if (!check.count) {
        why = check.faults.empty() ? std::string("no chapter count") : check.faults.front();
        return nullptr;
    }
    const int count = check.count->chapterCount;
    if (count < ChapterAssetsManager::kMinRemoteCount || count > ChapterAssetsManager::kMaxRemoteCount) {
        why = "chapterCount " + Text(count) + " is outside " + Text(ChapterAssetsManager::kMinRemoteCount) + ".." +
              Text(ChapterAssetsManager::kMaxRemoteCount);
        return nullptr;
    }
    auto bundle = std::make_shared<engine::ContentBundle>("chapter_count");
    bundle->Add(std::string(ChapterContentLoader::kChapterCountRecord), std::make_shared<ChaptersData>(*check.count));
    return bundle;
}

// A downloaded chapter passes the same check as a packed one before it is used or kept.
engine::ContentAccept AcceptChapter(int chapterNumber) {
    return [chapterNumber](std::string_view body, std::string& why) -> std::shared_ptr<engine::ContentBundle> {
        const ChapterContentCheck check = ChapterContentLoader::Check(chapterNumber, body);
        std::shared_ptr<ChapterData> chapter = ChapterContentLoader::Accept(check);
        if (!chapter) {
            why = check.faults.empty() ? std::string("no chapter") : check.faults.front();
            return nullptr;
        }
        const std::string name = ChapterContentLoader::RecordName(chapterNumber);
        auto bundle = std::make_shared<engine::ContentBundle>(name);
        bundle->Add(name, std::move(chapter));
        return bundle;
    };
}

// An already finished request carrying only an error, so a refused address reaches callers along
// the same path as a failed download.
engine::ContentRequest Refused(std::string why) {
    auto state = std::make_shared<engine::ContentRequest::State>();
    state->done = true;
    state->answer.error = std::move(why);
    return engine::ContentRequest(std::move(state));
}

}  // namespace

void ChapterAssetsManager::OnCreated() {
    const ContentStoreSettings& store = GameSettings::Current().contentStore;
    // Trailing slashes are cut so that the appended paths do not begin with a double slash; an
    // address of slashes alone ends up empty and counts as not configured.
    storeBase_ = store.address;
    while (!storeBase_.empty() && storeBase_.back() == '/') storeBase_.pop_back();
    urlChapterCount = storeBase_ + "/b41/chapter_count";
    urlRemoteChapter = storeBase_ + "/b41/chapter";
    // An empty address is refused without an error in the log, while one with another scheme is
    // logged. The prefix test is case-sensitive.
    if (storeBase_.empty()) {
        storeRefusal_ = "no content store configured";
    } else if (!storeBase_.starts_with("https://")) {
        // Chapters must not travel in the clear: every request fails at once.
        storeRefusal_ = "the content store address is not https";
        kLog.Error("The content store address must begin with https://; chapters past " +
                   Text(PPChapterData::localChapterCount) + " cannot be downloaded");
    }
}

void ChapterAssetsManager::OnStarted() {
    // Must come before checkForNewChapters, whose requests are built from these addresses.
    if (engine::kDebugBuild && !Analytics::enableAnalytics) {
        urlChapterCount = storeBase_ + "/test_chapters/chapter_count";
        urlRemoteChapter = storeBase_ + "/test_chapters/chapter";
    }
    checkForNewChapters(nullptr);
}

void ChapterAssetsManager::OnDestroyed() {
    stopDownloads();
    Singleton::OnDestroyed();
}

void ChapterAssetsManager::OnApplicationQuit() {
    stopDownloads();
    Singleton::OnApplicationQuit();
}

void ChapterAssetsManager::stopDownloads() {
    if (client_) client_->Stop();
}

engine::ContentRequest ChapterAssetsManager::request(const std::string& address, std::optional<int> version,
                                                     engine::ContentAccept accept) {
    if (!storeRefusal_.empty()) return Refused(storeRefusal_);
    // Built once, from the settings as they stand at the first request that is not refused; later
    // changes to them do not reach the client.
    if (!client_) {
        const ContentStoreSettings& store = GameSettings::Current().contentStore;
        engine::ContentClientOptions options;
        options.transfer.caFile = store.caFile;
        options.transfer.connectTimeout = std::chrono::milliseconds(store.connectTimeoutMs);
        options.transfer.stallTimeout = std::chrono::milliseconds(store.stallTimeoutMs);
        options.transfer.totalTimeout = std::chrono::milliseconds(store.totalTimeoutMs);
        options.transfer.maxBytes = ChapterContentLoader::kMaxFileBytes;
        // Beside the player's store, not in it: a wipe of the progress keeps the downloads.
        if (const std::filesystem::path data = engine::DataFolder::Location(); !data.empty())
            options.cacheFolder = data / kCacheFolder;
        engine::World& world = engine::World::Current();
        client_ = std::make_shared<engine::ContentClient>(world, std::move(options));
        // The quit cancels every download and joins the downloader.
        world.AddShutdownStep([weak = std::weak_ptr<engine::ContentClient>(client_)] {
            // The pointer is weak so that the world's shutdown step does not keep the client alive
            // once the manager is gone.
            if (const std::shared_ptr<engine::ContentClient> client = weak.lock()) client->Stop();
        });
    }
    return client_->Request(address, version, std::move(accept));
}

void ChapterAssetsManager::getChapterData(int chapterNumber, const ChapterCallback& callback) {
    // Both parts are tested because the number can be set while no bundle is loaded, as
    // getCurrentLoadedChapterBundle does before chapter 1 arrives.
    if (chapterNumber == currentLoadedChapterNumber && currentLoadedBundle) {
        getCurrentLoadedChapterBundle(callback);
        return;
    }
    // Packed chapters are answered before this call returns, which getLevelInfo relies on; only
    // later numbers need a routine.
    if (chapterNumber <= PPChapterData::localChapterCount) {
        getLocalChapter(chapterNumber, callback);
        return;
    }
    StartRoutine(chapterRequest(chapterNumber, callback));
}

engine::Routine ChapterAssetsManager::chapterRequest(int chapterNumber, ChapterCallback callback) {
    IndexResult index;
    co_await getremoteChapterCount([&index](Status status, int count) { index = {status, count}; });
    const int downloaded = PPChapterData::GetDownloadedChapterCount();
    if (downloaded >= chapterNumber) {
        // Downloaded before: the cache serves it, whatever became of the index.
        co_await getRemoteChapter(chapterNumber, callback, false);
        co_return;
    }
    if (index.status != Status::success) {
        if (callback) callback(Status::unableToCheck, nullptr);
        co_return;
    }
    int target = chapterNumber;
    // Asking for chapter 12 with an index of 10 reports comingSoon, then fetching from
    // loadAllNewChapters, and at last, if it loads, delivers chapter 10. The callback must
    // therefore accept several calls and check the status and number it gets.
    if (index.count < chapterNumber) {
        if (callback) callback(Status::comingSoon, nullptr);
        target = index.count;
    }
    co_await loadAllNewChapters(index.count, target, callback);
}

void ChapterAssetsManager::checkForNewChapters(const StatusCallback& callback) {
    const int limit = ChapterManager().getFirstLevelForChapter(PPChapterData::localChapterCount - 1);
    kLog.Info("Prefetch limit level is " + Text(limit));
    // A player whose next level lies below the limit causes no network request here; reaching the
    // limit exactly is enough to go on.
    if (PPLevelData::getNextLevel() < limit) {
        kLog.Info("Not checking for new chapters as chapter 4 not complete");
        if (callback) callback(Status::comingSoon);
        return;
    }
    StartRoutine(prefetch());
}

engine::Routine ChapterAssetsManager::prefetch() {
    IndexResult index;
    co_await getremoteChapterCount([&index](Status status, int count) { index = {status, count}; });
    // Equal counts mean nothing is new. A smaller index also enters, but the download loop then
    // makes no pass. The -1 asks for no chapter to be delivered.
    if (index.status == Status::success && index.count != PPChapterData::GetDownloadedChapterCount())
        co_await loadAllNewChapters(index.count, -1, nullptr);
}

void ChapterAssetsManager::LoadAllChapters(const std::function<void()>& callback) { StartRoutine(loadAll(callback)); }

engine::Routine ChapterAssetsManager::loadAll(std::function<void()> callback) {
    IndexResult index;
    co_await getremoteChapterCount([&index](Status status, int count) { index = {status, count}; });
    ChapterCallback started;
    // Adapts the plain callback to the chapter signature. loadAllNewChapters calls it once, with
    // fetching, because -1 stops it before delivery; the call at the end of this routine makes two
    // in all.
    if (callback) started = [callback](Status, std::shared_ptr<ChapterData>) { callback(); };
    // index.count is usable after a failed check too, because the failure paths pass on the stored
    // count.
    co_await loadAllNewChapters(index.count, -1, started);
    if (callback) callback();
}

engine::Routine ChapterAssetsManager::getremoteChapterCount(CountCallback callback) {
    kLog.Info("Getting remote count");
    // After a failure the stored count stands in, held to what the game can page through.
    const int stored = std::clamp(PPChapterData::GetChapterCount(), kMinRemoteCount, kMaxRemoteCount);
    const engine::ContentAnswer answer = co_await request(urlChapterCount, std::nullopt, AcceptIndex);
    if (!answer.Ok()) {
        // With a response code the store did answer, so this is an error; without one the check
        // could not be made.
        if (answer.responseCode != 0) {
            kLog.Error("Error loading chapter count " + answer.error);
            callback(Status::error, stored);
        } else {
            kLog.Warning("Internet Error loading chapter count " + answer.error);
            callback(Status::unableToCheck, stored);
        }
        co_return;
    }
    const std::shared_ptr<ChaptersData> index =
        answer.bundle->Get<ChaptersData>(ChapterContentLoader::kChapterCountRecord);
    const int count = index->chapterCount;
    if (count != PPChapterData::GetChapterCount()) PPChapterData::SetChapterCount(count);
    kLog.Info("Remote chapter count is " + Text(count));
    callback(Status::success, count);
    // The record read from it stays valid.
    answer.bundle->Unload();
}

engine::Routine ChapterAssetsManager::getRemoteChapter(int chapterNumber, ChapterCallback callback,
                                                      bool loadingAllChapters) {
    kLog.Info("Fetching remote chapter " + Text(chapterNumber));
    const engine::ContentAnswer answer =
        co_await request(urlRemoteChapter + Text(chapterNumber), kRemoteVersion, AcceptChapter(chapterNumber));
    if (!answer.Ok()) {
        if (answer.responseCode != 0) {
            kLog.Error("Error loading chapter " + answer.error + " " + Text(chapterNumber));
            if (callback) callback(Status::error, nullptr);
        } else {
            kLog.Warning("Internet Error loading chapter " + answer.error);
            if (callback) callback(Status::internetError, nullptr);
        }
        co_return;
    }
    // On a good answer a response code marks the network and zero the cache. A bulk download
    // expects the network, so it is left out of this test.
    if (answer.responseCode != 0 && !loadingAllChapters) {
        // A chapter counted as downloaded came over the network: the cache lost it, and maybe the
        // rest. Everything from chapter 6 is fetched again, once a run.
        if (!redownloadRan) {
            // Set before the awaits, because loadAllNewChapters can end by calling this routine
            // again for the same chapter. If the cache still misses, that second pass falls
            // through to the warning instead of starting over without end.
            redownloadRan = true;
            kLog.Info("Here");
            // Clearing the flag of the first chapter past the packed ones pulls the downloaded
            // count back to the packed count: with 5 packed and 9 downloaded, the loop starts at 6
            // again.
            PPChapterData::SetChapterDownloadStatus(PPChapterData::localChapterCount + 1, 0);
            IndexResult index;
            co_await getremoteChapterCount([&index](Status status, int count) { index = {status, count}; });
            co_await loadAllNewChapters(index.count, chapterNumber, callback);
            co_return;
        }
        kLog.Warning("Chapter " + Text(chapterNumber) +
                     " came over the network again; the content cache does not keep it");
    }
    const std::string name = ChapterContentLoader::RecordName(chapterNumber);
    // The chapter may already be the current one; the record in use is then handed out again and
    // the fresh copy dropped, so its holders go on sharing one object.
    if (chapterNumber == currentLoadedChapterNumber && currentLoadedBundle) {
        if (callback) callback(Status::success, currentLoadedBundle);
        co_return;
    }
    std::shared_ptr<ChapterData>& cached = bundleCache[chapterNumber];
    if (!cached) cached = answer.bundle->Get<ChapterData>(name);
    // A copy of the pointer, because the callback may call back in and drop the slot that cached
    // refers to.
    std::shared_ptr<ChapterData> bundle = cached;
    if (callback) callback(Status::success, bundle);
    // A bulk download keeps what it fetched loaded and leaves the current chapter as it is.
    if (loadingAllChapters) co_return;
    kLog.Info("Here also " + Text(currentLoadedChapterNumber) + " bundle " +
              (currentLoadedBundle ? ChapterContentLoader::RecordName(currentLoadedChapterNumber) : std::string()));
    if (currentLoadedBundle && currentLoadedChapterNumber != chapterNumber)
        kLog.Info("Unloading bundle " + Text(currentLoadedChapterNumber));
    // Runs after the callback, so during that callback the previous chapter is still the current
    // one.
    setCurrentChapterBundle(std::move(bundle), chapterNumber);
}

engine::Routine ChapterAssetsManager::loadAllNewChapters(int remoteChapterCount, int chapterToBeInstantiated,
                                                        ChapterCallback callback) {
    kLog.Info("Loading all new chapters");
    if (callback) callback(Status::fetching, nullptr);
    const int downloaded = PPChapterData::GetDownloadedChapterCount();
    // With 7 downloaded and an index of 10 the loop fetches 8, 9 and 10, one after another. If 8
    // fails, 9 and 10 are still tried, but the count stays at 7 and the next run begins at 8
    // again.
    const int last = std::min(remoteChapterCount, kMaxRemoteCount);
    for (int i = downloaded + 1; i <= last; ++i) {
        kLog.Info("Downloading Chapter" + Text(i));
        // A chapter that fails keeps its flag unset, so the downloaded count stops below it.
        co_await getRemoteChapter(
            i,
            [i](Status status, std::shared_ptr<ChapterData> chapter) {
                kLog.Info("Remote fetch callback received " + Text(i));
                if (status == Status::success && chapter)
                    PPChapterData::SetChapterDownloadStatus(chapter->chapterNumber, 1);
            },
            true);
    }
    co_await engine::Seconds(0.1f);
    // Without a callback, or with -1, the call only downloads and the current chapter does not
    // change.
    if (!callback || chapterToBeInstantiated == -1) co_return;
    kLog.Info("Final load chapter call");
    if (chapterToBeInstantiated == currentLoadedChapterNumber && currentLoadedBundle)
        getCurrentLoadedChapterBundle(callback);
    else if (chapterToBeInstantiated <= PPChapterData::localChapterCount)
        // The store does not serve the packed chapters.
        getLocalChapter(chapterToBeInstantiated, callback);
    else
        co_await getRemoteChapter(chapterToBeInstantiated, callback, false);
}

// Looks in the current chapter, then asks for the level's own chapter and looks once more. A
// packed chapter that loads is there by then; one that must be downloaded may not be, so the
// result can be null and a later call may succeed.
std::shared_ptr<LevelInfo> ChapterAssetsManager::getLevelInfo(int levelNumber) {
    auto find = [this, levelNumber]() -> std::shared_ptr<LevelInfo> {
        if (!currentLoadedBundle) return nullptr;
        LevelInfo* level = currentLoadedBundle->FindLevel(levelNumber);
        // Shares ownership of the chapter, so the record outlives a change of current chapter.
        return level ? std::shared_ptr<LevelInfo>(currentLoadedBundle, level) : nullptr;
    };
    if (std::shared_ptr<LevelInfo> level = find()) return level;
    // The empty callback has a purpose: loadAllNewChapters returns before loading its target when
    // the callback is null, and the chapter would not become current.
    getChapterData(ChapterManager().getChapterNumberForLevel(levelNumber), [](EnChapterFetchStatus, auto) {});
    return find();
}

void ChapterAssetsManager::getCurrentLoadedChapterBundle(const ChapterCallback& callback) {
    // With nothing loaded, chapter 1 stands in, whatever number was set before.
    if (!currentLoadedBundle) {
        currentLoadedChapterNumber = 1;
        getLocalChapter(1, callback);
        return;
    }
    if (callback) callback(EnChapterFetchStatus::success, currentLoadedBundle);
}

void ChapterAssetsManager::getLocalChapter(int chapterNumber, const ChapterCallback& callback) {
    // A changed resources folder empties the whole cache, downloaded chapters included, so no
    // packed chapter cached from the old folder is served. currentLoadedBundle stays held.
    if (std::filesystem::path folder = engine::Resources::Folder(); folder != bundleCacheFolder) {
        bundleCache.clear();
        bundleCacheFolder = std::move(folder);
    }
    std::shared_ptr<ChapterData>& cached = bundleCache[chapterNumber];
    if (!cached) cached = ChapterContentLoader::LoadPacked(chapterNumber);
    std::shared_ptr<ChapterData> bundle = cached;
    if (!bundle) {
        // Removes the empty slot that operator[] made; cached must not be used after this.
        bundleCache.erase(chapterNumber);
        kLog.Error("Failed to load local chapter " + std::to_string(chapterNumber));
        if (callback) callback(EnChapterFetchStatus::error, nullptr);
        return;
    }
    if (callback) callback(EnChapterFetchStatus::success, bundle);
    setCurrentChapterBundle(std::move(bundle), chapterNumber);
}

// Going from chapter 3 to 4 drops slot 3 and keeps 4, while anyone still holding chapter 3 keeps
// it alive through the shared pointer. Setting the same number again drops nothing.
void ChapterAssetsManager::setCurrentChapterBundle(std::shared_ptr<ChapterData> bundle, int chapterNumber) {
    // Unloading the previous chapter: its next request reads it afresh, with undrawn chests.
    if (currentLoadedBundle && currentLoadedChapterNumber != chapterNumber) bundleCache.erase(currentLoadedChapterNumber);
    currentLoadedBundle = std::move(bundle);
    currentLoadedChapterNumber = chapterNumber;
}

}  // namespace Vorrendal
