#include "game/map/ChapterAssetsManager.h"

#include <string>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/board/ChapterContentLoader.h"
#include "game/data/PPChapterData.h"
#include "game/map/ChapterManager.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("AWS: ");

}  // namespace

void ChapterAssetsManager::getChapterData(int chapterNumber, const ChapterCallback& callback) {
    if (chapterNumber == currentLoadedChapterNumber && currentLoadedBundle) {
        if (callback) callback(EnChapterFetchStatus::success, currentLoadedBundle);
        return;
    }
    if (chapterNumber <= PPChapterData::localChapterCount) {
        getLocalChapter(chapterNumber, callback);
        return;
    }
    // No remote store is reachable from this build: as when the chapter index fails to arrive
    // for a chapter never downloaded.
    kLog.Info("No remote content store; chapter " + std::to_string(chapterNumber) + " is unavailable");
    if (callback) callback(EnChapterFetchStatus::unableToCheck, nullptr);
}

std::shared_ptr<LevelInfo> ChapterAssetsManager::getLevelInfo(int levelNumber) {
    auto find = [this, levelNumber]() -> std::shared_ptr<LevelInfo> {
        if (!currentLoadedBundle) return nullptr;
        LevelInfo* level = currentLoadedBundle->FindLevel(levelNumber);
        // Shares ownership of the chapter, so the record outlives a change of current chapter.
        return level ? std::shared_ptr<LevelInfo>(currentLoadedBundle, level) : nullptr;
    };
    if (std::shared_ptr<LevelInfo> level = find()) return level;
    getChapterData(ChapterManager().getChapterNumberForLevel(levelNumber), [](EnChapterFetchStatus, auto) {});
    return find();
}

void ChapterAssetsManager::getLocalChapter(int chapterNumber, const ChapterCallback& callback) {
    if (std::filesystem::path folder = engine::Resources::Folder(); folder != bundleCacheFolder) {
        bundleCache.clear();
        bundleCacheFolder = std::move(folder);
    }
    std::shared_ptr<ChapterData>& cached = bundleCache[chapterNumber];
    if (!cached) cached = ChapterContentLoader::LoadPacked(chapterNumber);
    std::shared_ptr<ChapterData> bundle = cached;
    if (!bundle) {
        bundleCache.erase(chapterNumber);
        kLog.Error("Failed to load local chapter " + std::to_string(chapterNumber));
        if (callback) callback(EnChapterFetchStatus::error, nullptr);
        return;
    }
    if (callback) callback(EnChapterFetchStatus::success, bundle);
    setCurrentChapterBundle(std::move(bundle), chapterNumber);
}

void ChapterAssetsManager::setCurrentChapterBundle(std::shared_ptr<ChapterData> bundle, int chapterNumber) {
    // Unloading the previous chapter: its next request reads it afresh, with undrawn chests.
    if (currentLoadedBundle && currentLoadedChapterNumber != chapterNumber) bundleCache.erase(currentLoadedChapterNumber);
    currentLoadedBundle = std::move(bundle);
    currentLoadedChapterNumber = chapterNumber;
}

}  // namespace Vorrendal
