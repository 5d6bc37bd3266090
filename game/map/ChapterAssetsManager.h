#pragma once
// The chapter content service: keeps one chapter current and hands out its records. The packed
// chapters 1 to 5 come from the game's resources; later ones are downloaded from the remote
// content store named in the settings, into the on-disk content cache.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentClient.h"
#include "engine/core/Routine.h"
#include "game/board/ChapterData.h"
#include "game/board/LevelInfo.h"
#include "game/frame/Singleton.h"

namespace Vorrendal {

// The outcome handed to a chapter's requester; a record comes only with success.
enum class EnChapterFetchStatus : int32_t {
    success = 0,
    comingSoon = 1,     // beyond what the store offers; more notices follow
    fetching = 2,       // a bulk download starts; more notices follow
    internetError = 3,  // a download got no answer
    unableToCheck = 4,  // the chapter index did not arrive and the chapter was never downloaded
    error = 5,          // the store refused, or the packed file is missing or rejected
};

constexpr std::string_view ToString(EnChapterFetchStatus v) {
    switch (v) {
    case EnChapterFetchStatus::success: return "success";
    case EnChapterFetchStatus::comingSoon: return "comingSoon";
    case EnChapterFetchStatus::fetching: return "fetching";
    case EnChapterFetchStatus::internetError: return "internetError";
    case EnChapterFetchStatus::unableToCheck: return "unableToCheck";
    case EnChapterFetchStatus::error: return "error";
    }
    return "";
}

class ChapterAssetsManager : public Singleton<ChapterAssetsManager> {
public:
    using ChapterCallback = std::function<void(EnChapterFetchStatus status, std::shared_ptr<ChapterData> chapter)>;
    using CountCallback = std::function<void(EnChapterFetchStatus status, int chapterCount)>;
    using StatusCallback = std::function<void(EnChapterFetchStatus status)>;

    // Chapter counts the store may report; anything else is a broken index.
    static constexpr int kMinRemoteCount = 5;
    static constexpr int kMaxRemoteCount = 200;
    static constexpr int kRemoteVersion = 5;  // the cache version of a downloaded chapter

    std::shared_ptr<ChapterData> currentLoadedBundle;
    int currentLoadedChapterNumber = -1;
    std::string urlChapterCount;   // the chapter index
    std::string urlRemoteChapter;  // + the chapter number in decimal

    // Makes the chapter current and calls back; for the current chapter and the packed ones the
    // callback runs before this returns, downloads answer frames later. While it runs, the
    // previous chapter is still current.
    void getChapterData(int chapterNumber, const ChapterCallback& callback);
    // The current chapter's record of that level. When it is not there the level's chapter is
    // requested, and the record is looked up again; null when it is still missing. The record
    // keeps its chapter alive for as long as it is held.
    std::shared_ptr<LevelInfo> getLevelInfo(int levelNumber);
    // Downloads every chapter the store offers past the downloaded ones; the callback runs when
    // the download starts and when it has ended.
    void LoadAllChapters(const std::function<void()>& callback);
    // From level 41 on, downloads new chapters in the background.
    void checkForNewChapters(const StatusCallback& callback);
    // Forgets every loaded chapter, so the next request reads its file again (content changed),
    // and starts a new run of the once-a-run re-download.
    static void UnloadAll() {
        bundleCache.clear();
        bundleCacheFolder.clear();
        redownloadRan = false;
    }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;
    void OnApplicationQuit() override;

private:
    engine::Routine chapterRequest(int chapterNumber, ChapterCallback callback);
    engine::Routine prefetch();
    engine::Routine loadAll(std::function<void()> callback);
    engine::Routine getremoteChapterCount(CountCallback callback);
    engine::Routine getRemoteChapter(int chapterNumber, ChapterCallback callback, bool loadingAllChapters);
    engine::Routine loadAllNewChapters(int remoteChapterCount, int chapterToBeInstantiated, ChapterCallback callback);

    void getLocalChapter(int chapterNumber, const ChapterCallback& callback);
    void getCurrentLoadedChapterBundle(const ChapterCallback& callback);
    void setCurrentChapterBundle(std::shared_ptr<ChapterData> bundle, int chapterNumber);
    engine::ContentRequest request(const std::string& address, std::optional<int> version,
                                   engine::ContentAccept accept);
    void stopDownloads();

    std::string storeBase_;
    std::string storeRefusal_;  // why no request reaches the store; empty when one can
    std::shared_ptr<engine::ContentClient> client_;

    // Every chapter loaded so far and still loaded, by number; shared by all instances. They are
    // the files of one resources folder: another folder's chapters are read afresh.
    static inline std::map<int, std::shared_ptr<ChapterData>> bundleCache;
    static inline std::filesystem::path bundleCacheFolder;
    // A chapter that the cache cannot keep comes over the network at every request; downloading
    // every chapter again for it happens once a run.
    static inline bool redownloadRan = false;
};

}  // namespace Vorrendal
