/*
 * Turns the per-chapter level counts into level ranges and compares those ranges with the stored
 * progress. Level numbers run on through the chapters, so a chapter's last level is the running
 * sum of the counts and its first is one past the sum before it. The status, achieved star and pin
 * methods build on those two bounds, and getChapterDataFor gathers the range, status and stars
 * into one record. Progress is read from PPLevelData at each call, so answers taken before and
 * after a win can differ.
 */
#include "game/map/ChapterManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/data/PPChapterData.h"
#include "game/data/PPLevelData.h"

namespace Vorrendal {

namespace {

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Levels of chapters 1..c. The table is constant from chapter 4 on, so the sum is summed up to
// there and counted on from it: any int chapter answers at once and nothing overflows.
int64_t LevelsThrough(int32_t chapter) {
    constexpr int32_t kTableEnd = 4;
    int64_t sum = 0;
    const int32_t summed = std::min(chapter, kTableEnd);
    for (int32_t c = 1; c <= summed; ++c) sum += PPChapterData::GetChapterLevelsCount(c);
    // Chapter 10 takes the counts of chapters 1 to 4 from the loop, then adds 6 times the count of
    // chapter 5. The cast comes before the product so that it is worked out in 64 bits.
    if (chapter > kTableEnd)
        sum += static_cast<int64_t>(chapter - kTableEnd) * PPChapterData::GetChapterLevelsCount(kTableEnd + 1);
    return sum;
}

}  // namespace

int32_t ChapterManager::getChapterNumberForLevel(int32_t levelNumber) const {
    int64_t sum = 0;
    for (int32_t c = 1; c <= kLastChapter; ++c) {
        sum += PPChapterData::GetChapterLevelsCount(c);
        // With sizes of 10 and 15, say, level 10 gives chapter 1 and level 11 gives chapter 2.
        if (sum >= levelNumber) return c;
    }
    return kLastChapter + 1;
}

int32_t ChapterManager::getFirstLevelForChapter(int32_t chapterNumber) const {
    // Chapter 0 has no levels, so 1 + the levels before c is 1 + the levels of 1..c-1.
    if (chapterNumber <= 1) return 1;
    return Clamp32(1 + LevelsThrough(chapterNumber - 1));
}

int32_t ChapterManager::getLastLevelForChapter(int32_t chapterNumber) const {
    // With a first level of 1, a last level of 0 makes an empty range, so loops over both bounds
    // do not run.
    if (chapterNumber < 1) return 0;
    return Clamp32(LevelsThrough(chapterNumber));
}

ChapterManager::EnChapterStatus ChapterManager::getChapterStatusFor(int32_t chapterNumber) const {
    const int32_t next = PPLevelData::getNextLevel();
    const int32_t first = getFirstLevelForChapter(chapterNumber);
    const int32_t last = getLastLevelForChapter(chapterNumber);
    engine::Log::Info("Next level is " + std::to_string(next) + " " + std::to_string(first) + " " +
                      std::to_string(last));
    if (next < first) return EnChapterStatus::locked;
    if (next <= last) return EnChapterStatus::active;
    // The counter is 64-bit because last may be clamped to the int32 maximum, which a 32-bit
    // counter could not step past. One level without its golden pin or below 3 stars settles the
    // answer.
    for (int64_t level = first; level <= last; ++level) {
        const int32_t l = static_cast<int32_t>(level);
        if (!PPLevelData::getGoldenPinStatusForLevel(l) || PPLevelData::getLevelStars(l) < 3)
            return EnChapterStatus::completed;
    }
    return EnChapterStatus::completedGolden;
}

int32_t ChapterManager::getStarCountForChapter(int32_t chapterNumber) const {
    return 3 * PPChapterData::GetChapterLevelsCount(chapterNumber);
}

int32_t ChapterManager::getAchievedStarsForChapter(int32_t chapterNumber) const {
    int64_t stars = 0;
    const int32_t last = getLastLevelForChapter(chapterNumber);
    for (int64_t level = getFirstLevelForChapter(chapterNumber); level <= last; ++level)
        stars += PPLevelData::getLevelStars(static_cast<int32_t>(level));
    return Clamp32(stars);
}

ChapterManager::ChapterData ChapterManager::getChapterDataFor(int32_t chapterNumber) const {
    ChapterData data;
    data.chapterNumber = chapterNumber;
    data.firstLevel = getFirstLevelForChapter(chapterNumber);
    data.lastLevel = getLastLevelForChapter(chapterNumber);
    data.chapterStatus = getChapterStatusFor(chapterNumber);
    data.totalStarCount = getStarCountForChapter(chapterNumber);
    data.achievedStarCount = getAchievedStarsForChapter(chapterNumber);
    return data;
}

int32_t ChapterManager::getUnlockedPinCountForChapter(int32_t chapterNumber) const {
    const int64_t next = PPLevelData::getNextLevel();
    const int64_t first = getFirstLevelForChapter(chapterNumber);
    const int64_t last = getLastLevelForChapter(chapterNumber);
    // With first 11 and last 20, a next level of 14 gives pin 3, and 21 or more stays on the last
    // pin, 9.
    if (first < next && next <= last) return Clamp32(next - first);
    if (next > last) return Clamp32(last - first);
    return 0;
}

int32_t ChapterManager::getUnlockedChapterNumber() const {
    return getChapterNumberForLevel(PPLevelData::getNextLevel());
}

}  // namespace Vorrendal
