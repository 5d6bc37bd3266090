#pragma once
// Chapter and level arithmetic over the fixed chapter sizes, and what the stored progress says
// about a chapter. No state: every user makes its own.

#include <cstdint>
#include <string_view>

namespace Vorrendal {

class ChapterManager {
public:
    // The last chapter the arithmetic knows; no level lies past it.
    static constexpr int32_t kLastChapter = 200;

    enum class EnChapterStatus : int32_t { locked = 0, active = 1, completed = 2, completedGolden = 3 };

    // Not the chapter content record: one chapter's range and stars.
    struct ChapterData {
        int32_t chapterNumber = 0;
        int32_t firstLevel = 0;
        int32_t lastLevel = 0;
        EnChapterStatus chapterStatus = EnChapterStatus::locked;
        int32_t totalStarCount = 0;
        int32_t achievedStarCount = 0;

        bool operator==(const ChapterData&) const = default;
    };

    // The first chapter from 1 to 200 that reaches the level; 201 past them all.
    int32_t getChapterNumberForLevel(int32_t levelNumber) const;
    int32_t getFirstLevelForChapter(int32_t chapterNumber) const;
    int32_t getLastLevelForChapter(int32_t chapterNumber) const;
    EnChapterStatus getChapterStatusFor(int32_t chapterNumber) const;
    int32_t getStarCountForChapter(int32_t chapterNumber) const;
    int32_t getAchievedStarsForChapter(int32_t chapterNumber) const;
    ChapterData getChapterDataFor(int32_t chapterNumber) const;
    // From 0: the chapter's pin at which the player's marker stands.
    int32_t getUnlockedPinCountForChapter(int32_t chapterNumber) const;
    int32_t getUnlockedChapterNumber() const;
};

constexpr std::string_view ToString(ChapterManager::EnChapterStatus v) {
    switch (v) {
    case ChapterManager::EnChapterStatus::locked: return "locked";
    case ChapterManager::EnChapterStatus::active: return "active";
    case ChapterManager::EnChapterStatus::completed: return "completed";
    case ChapterManager::EnChapterStatus::completedGolden: return "completedGolden";
    }
    return "";
}

}  // namespace Vorrendal
