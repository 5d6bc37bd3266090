#pragma once
// The chapter content service: keeps one chapter current and hands out its records. The packed
// chapters 1 to 5 come from the game's resources; chapters past them come from the remote content
// store, which this build does not reach yet.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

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

    std::shared_ptr<ChapterData> currentLoadedBundle;
    int currentLoadedChapterNumber = -1;

    // Makes the chapter current and calls back; for the current chapter and the packed ones the
    // callback runs before this returns. While it runs, the previous chapter is still current.
    void getChapterData(int chapterNumber, const ChapterCallback& callback);
    // The current chapter's record of that level. When it is not there the level's chapter is
    // requested, and the record is looked up again; null when it is still missing. The record
    // keeps its chapter alive for as long as it is held.
    std::shared_ptr<LevelInfo> getLevelInfo(int levelNumber);
    // Forgets every loaded chapter, so the next request reads its file again (content changed).
    static void UnloadAll() {
        bundleCache.clear();
        bundleCacheFolder.clear();
    }

private:
    void getLocalChapter(int chapterNumber, const ChapterCallback& callback);
    void setCurrentChapterBundle(std::shared_ptr<ChapterData> bundle, int chapterNumber);

    // Every chapter loaded so far and still loaded, by number; shared by all instances. They are
    // the files of one resources folder: another folder's chapters are read afresh.
    static inline std::map<int, std::shared_ptr<ChapterData>> bundleCache;
    static inline std::filesystem::path bundleCacheFolder;
};

}  // namespace Vorrendal
