/*
 * Checks the chapter arithmetic and the progress queries of ChapterManager against literal tables.
 * The first two tests work on plain numbers and need no rig. The others build a TestRig, write
 * stars, golden pins and the next level through PPLevelData, and only then ask a ChapterManager,
 * which is given none of that progress as an argument. Chapter 2, levels 11 to 25, is the usual
 * subject, so the levels on either side expose a bound that is off by one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "game/data/PPChapterData.h"
#include "game/data/PPLevelData.h"
#include "game/map/ChapterManager.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using Status = ChapterManager::EnChapterStatus;
using testing_support::TestRig;

namespace {

// Every level of the range won with three stars and its golden pin.
void WinGolden(int first, int last) {
    for (int level = first; level <= last; ++level) {
        PPLevelData::setLevelStars(level, 3);
        PPLevelData::setGoldenPinStatusForLevel(level);
    }
}

}  // namespace

// Chapters hold 10, 15 and 15 levels, then 20 each, so they end at 10, 25, 40, 60, 80 and so on.
// Levels below 1 count as chapter 1, and those past 3980, the end of chapter 200, give 201.
TEST(ChapterManager, ChapterOfALevel) {
    const ChapterManager chapters;
    const std::pair<int32_t, int32_t> cases[] = {
        {INT_MIN, 1}, {-5, 1},   {0, 1},    {1, 1},     {10, 1},   {11, 2},     {25, 2},       {26, 3},
        {40, 3},      {41, 4},   {60, 4},   {61, 5},    {80, 5},   {81, 6},     {100, 6},      {101, 7},
        {3980, 200},  {3981, 201}, {INT_MAX, 201},
    };
    for (const auto& [level, chapter] : cases) EXPECT_EQ(chapters.getChapterNumberForLevel(level), chapter) << level;
}

// Chapters below 1 give the empty range 1 to 0, so a loop from first to last runs zero times.
TEST(ChapterManager, LevelRangeOfAChapter) {
    const ChapterManager chapters;
    const struct {
        int32_t chapter, first, last;
    } cases[] = {
        {INT_MIN, 1, 0}, {-1, 1, 0}, {0, 1, 0},    {1, 1, 10},    {2, 11, 25}, {3, 26, 40},
        {4, 41, 60},     {5, 61, 80}, {6, 81, 100}, {7, 101, 120}, {200, 3961, 3980},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chapters.getFirstLevelForChapter(c.chapter), c.first) << c.chapter;
        EXPECT_EQ(chapters.getLastLevelForChapter(c.chapter), c.last) << c.chapter;
    }
    // The same as summing the size table chapter by chapter.
    int64_t sum = 0;
    for (int32_t c = 1; c <= 400; ++c) {
        EXPECT_EQ(chapters.getFirstLevelForChapter(c), sum + 1) << c;
        // Until this addition the sum is the last level of the chapter before: for chapter 2 it
        // goes from 10 to 25, giving the range 11 to 25.
        sum += PPChapterData::GetChapterLevelsCount(c);
        EXPECT_EQ(chapters.getLastLevelForChapter(c), sum) << c;
        EXPECT_EQ(chapters.getChapterNumberForLevel(static_cast<int32_t>(sum)), c <= 200 ? c : 201) << c;
    }
    // Far chapters answer at once and stay in range.
    EXPECT_EQ(chapters.getFirstLevelForChapter(INT_MAX), INT_MAX);
    EXPECT_EQ(chapters.getLastLevelForChapter(INT_MAX), INT_MAX);
    // From chapter 4 on, chapter n ends at 40 + 20 * (n - 3). This one ends 7 below INT_MAX; the
    // next would pass it by 13 and is clamped.
    EXPECT_EQ(chapters.getLastLevelForChapter(107374183), 2147483640);
    EXPECT_EQ(chapters.getLastLevelForChapter(107374184), INT_MAX);
}

TEST(ChapterManager, StarsOfAChapter) {
    TestRig rig;
    const ChapterManager chapters;
    EXPECT_EQ(chapters.getStarCountForChapter(1), 30);
    EXPECT_EQ(chapters.getStarCountForChapter(2), 45);
    EXPECT_EQ(chapters.getStarCountForChapter(4), 60);
    EXPECT_EQ(chapters.getStarCountForChapter(0), 0);
    PPLevelData::setLevelStars(10, 3);  // chapter 1
    PPLevelData::setLevelStars(11, 3);
    PPLevelData::setLevelStars(12, 2);
    PPLevelData::setLevelStars(25, 1);
    PPLevelData::setLevelStars(26, 3);  // chapter 3
    // Levels 11, 12 and 25 add 3 + 2 + 1; the three stars on level 10 or 26 would show up here if
    // a bound slipped.
    EXPECT_EQ(chapters.getAchievedStarsForChapter(2), 6);
    EXPECT_EQ(chapters.getAchievedStarsForChapter(1), 3);
    // Both bounds of this chapter are INT_MAX, so a level counter stepped past the last level
    // would overflow.
    EXPECT_EQ(chapters.getAchievedStarsForChapter(INT_MAX), 0);
}

struct StatusCase {
    const char* what;
    int next;
    void (*progress)();
    Status status;
};

TEST(ChapterManager, StatusFollowsTheNextLevelAndThePins) {
    const StatusCase cases[] = {
        {"before the chapter", 10, [] {}, Status::locked},
        {"at its first level", 11, [] {}, Status::active},
        {"at its last level", 25, [] {}, Status::active},
        {"just finished, every level golden", 26, [] { WinGolden(11, 25); }, Status::completedGolden},
        {"finished, one level with two stars", 40,
         [] {
             // The order matters: winning the range after lowering level 25 would lift it back to
             // three stars and make the chapter golden.
             WinGolden(11, 25);
             PPLevelData::setLevelStars(25, 2);
         },
         Status::completed},
        {"finished, nothing golden", 41, [] {}, Status::completed},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs its own rig: the last one expects nothing golden although earlier rows
        // stored golden pins.
        TestRig rig;
        PPLevelData::setNextLevel(c.next);
        c.progress();
        EXPECT_EQ(ChapterManager().getChapterStatusFor(2), c.status);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Info, "Next level is " + std::to_string(c.next) + " 11 25"), 1);
    }
}

TEST(ChapterManager, OneMissingGoldenPinLeavesTheChapterCompleted) {
    TestRig rig;
    PPLevelData::setNextLevel(26);
    for (int level = 11; level <= 25; ++level) {
        PPLevelData::setLevelStars(level, 3);
        if (level != 17) PPLevelData::setGoldenPinStatusForLevel(level);
    }
    EXPECT_EQ(ChapterManager().getChapterStatusFor(2), Status::completed);
    PPLevelData::setGoldenPinStatusForLevel(17);
    EXPECT_EQ(ChapterManager().getChapterStatusFor(2), Status::completedGolden);
}

// The pin is the zero-based place of the next level in the chapter, clamped to its pins: for
// chapter 2, next level 12 gives 12 - 11 = 1, 5 gives 0 and 26 gives 14.
TEST(ChapterManager, PinOfThePlayersMarker) {
    const struct {
        int next, chapter, pin;
    } cases[] = {
        {1, 1, 0}, {5, 1, 4}, {10, 1, 9}, {11, 1, 9}, {30, 1, 9}, {5, 2, 0}, {11, 2, 0}, {12, 2, 1}, {26, 2, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("next " + std::to_string(c.next) + ", chapter " + std::to_string(c.chapter));
        TestRig rig;
        PPLevelData::setNextLevel(c.next);
        EXPECT_EQ(ChapterManager().getUnlockedPinCountForChapter(c.chapter), c.pin);
    }
}

TEST(ChapterManager, ChapterRecordAndUnlockedChapter) {
    TestRig rig;
    PPLevelData::setNextLevel(30);
    PPLevelData::setLevelStars(11, 3);
    PPLevelData::setLevelStars(24, 2);
    const ChapterManager chapters;
    EXPECT_EQ(chapters.getChapterDataFor(2), (ChapterManager::ChapterData{2, 11, 25, Status::completed, 45, 5}));
    EXPECT_EQ(chapters.getChapterDataFor(3), (ChapterManager::ChapterData{3, 26, 40, Status::active, 45, 0}));
    EXPECT_EQ(chapters.getUnlockedChapterNumber(), 3);
}
