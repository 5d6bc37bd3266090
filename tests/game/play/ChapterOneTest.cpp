// The shipped first chapter keeps to its design, and content that cannot be played never
// crashes the level screen: it logs and falls back.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/storage/PrefsStore.h"
#include "game/board/ChapterContentLoader.h"
#include "game/board/ChapterData.h"
#include "game/board/LevelInfo.h"
#include "game/board/TileInfo.h"
#include "game/data/PPLevelData.h"
#include "game/play/GameScreen.h"
#include "game/play/LevelGoal.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/GreedyPlayer.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;

int CountColours(const LevelInfo& level) { return static_cast<int>(level.AvailableColors.size()); }

TEST(ChapterOne, TheShippedLevelsRiseInDifficultyWithinTheirDesign) {
    testing_support::TestRig rig;
    const std::shared_ptr<ChapterData> chapter = ChapterContentLoader::LoadPacked(1);
    ASSERT_NE(chapter, nullptr);
    // The rig collects what is logged, so the packed chapter has to load without a single warning.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
    ASSERT_EQ(chapter->levels.size(), 10u);
    EXPECT_EQ(chapter->startLevel, 1);
    EXPECT_EQ(chapter->pinTransforms.size(), 10u);
    EXPECT_TRUE(ChapterContentLoader::IsContentName(chapter->spriteBG) && !chapter->spriteBG.empty());

    int rewardable = 0;
    // Points into the chapter's own list, which the loop leaves unchanged. It is null only for the
    // first level, which has nothing to be compared with.
    const LevelInfo* previous = nullptr;
    for (const LevelInfo& level : chapter->levels) {
        SCOPED_TRACE(level.Number);
        EXPECT_EQ(level.Columns, 11);
        ASSERT_EQ(level.Goals.size(), 1u);
        EXPECT_EQ(level.Goals.front()->GetLevelType(), LevelObjectiveType::ClearAllBubbles);
        EXPECT_EQ(level.chargedShotMatchFillRate, 0);
        EXPECT_EQ(level.chargedShotBubbleFillRate, 0);
        EXPECT_LT(level.Star1Score, level.Star2Score);
        EXPECT_LT(level.Star2Score, level.Star3Score);
        std::set<CoverType> covers;
        for (const LevelRow& row : level.Tiles)
            for (const auto& tile : row.Tiles) {
                if (!tile) continue;
                const auto* fixed = dynamic_cast<const BubbleTileInfo*>(tile.get());
                const auto* random = dynamic_cast<const RandomBubbleTileInfo*>(tile.get());
                // The ASSERT has to come before the next lines, because they fall back to random
                // whenever fixed is null.
                ASSERT_TRUE(fixed || random) << "colour tiles only";
                const CoverType cover = fixed ? fixed->CoverType : random->CoverType;
                EXPECT_FALSE(fixed ? fixed->hasChameleon : random->hasChameleon);
                EXPECT_FALSE(tile->hasSpiderWeb || tile->isFlyingBubble);
                covers.insert(cover);
            }
        if (level.Number == 1) {
            EXPECT_LE(level.Rows, 6) << "small enough to be parked";
            EXPECT_EQ(CountColours(level), 3);
            // Bare bubbles report None, so a set holding only None means that the level has
            // bubbles and none of them is covered.
            EXPECT_EQ(covers, std::set<CoverType>{CoverType::None});
        }
        if (level.Number == 10) {
            EXPECT_GE(level.Rows, 18);
            EXPECT_EQ(CountColours(level), 5);
            EXPECT_EQ(covers, (std::set<CoverType>{CoverType::None, CoverType::Ice, CoverType::Cloud}));
        }
        // Equal neighbours are allowed: rows of 6, 6 and 8 pass, while 8 followed by 7 fails.
        if (previous) {
            EXPECT_GE(level.Rows, previous->Rows);
            EXPECT_GE(CountColours(level), CountColours(*previous));
        }
        rewardable += level.isRewardableLevel ? 1 : 0;
        previous = &level;
    }
    EXPECT_EQ(rewardable, 2);

    const ChapterData::RewardChestData& chests = chapter->rewardChestData;
    int stars = 10;
    // The chests are walked from wood to gold, and the stars they require go up by 10 each time:
    // 10, 20, 30.
    for (const ChapterData::Chest* chest : {&chests.woodenChest, &chests.silverChest, &chests.goldenChest}) {
        EXPECT_EQ(chest->starsRequired, stars);
        stars += 10;
        ASSERT_FALSE(chest->rewards.empty());
        for (const ChapterData::Reward& reward : chest->rewards) {
            const bool gems = reward.rewardType == ChapterData::RewardType::Gems;
            // The booster's type counts only for a reward that is a booster at all.
            const bool inGame = reward.rewardType == ChapterData::RewardType::Booster &&
                                reward.boosterType == ChapterData::BoosterType::InGameBooster;
            EXPECT_TRUE(gems || inGame) << "gems and in-game boosters only";
            EXPECT_GT(reward.quantity, 0);
        }
    }
}

class BrokenContent : public ::testing::Test {
protected:
    // Members are built before a constructor's body runs, so this call comes after rig and folder
    // exist and before the test begins, anew for each test.
    BrokenContent() { engine::PrefsStore::Install(nullptr); }
    testing_support::TestRig rig;
    testing_support::ContentFolder folder;
};

TEST_F(BrokenContent, ABrokenChapterFileLogsAndShowsTheAlertWithoutABoard) {
    // The text breaks off inside the levels array, so it is not valid JSON and the chapter cannot
    // be read.
    folder.WriteChapterText(1, R"({"chapter1": {"chapterNumber": 1, "levels": [)");
    const int stored = PPLevelData::getLastPlayedLevel();
    rig.World().LoadScene(GameScreen::kSceneName);
    rig.Step(3);
    GameScreen* screen = testing_support::GreedyPlayer::Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "Chapter content rejected: chapter 1"));
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "GameScreen: no playable level 1"));
    EXPECT_EQ(screen->LastAlertText(), "This level could not be loaded.");
    EXPECT_FALSE(screen->HasLevel());
    // The wait gives a late write the chance to happen before the stored level is compared with
    // the value read before loading.
    rig.StepSeconds(3);
    EXPECT_EQ(PPLevelData::getLastPlayedLevel(), stored) << "nothing stored";
}

TEST_F(BrokenContent, AStoredLevelWithoutARecordPlaysLevelOneAndKeepsTheStore) {
    folder.WriteChapter(1, testing_support::FixtureChapterJson());
    // The chapter and the stored level have to be in place before the scene loads, as the screen
    // picks its level from them. The number 7777 has no record in the fixture's chapter, which
    // forces the fallback.
    PPLevelData::setLastPlayedLevel(7777);
    rig.World().LoadScene(GameScreen::kSceneName);
    rig.Step(3);
    GameScreen* screen = testing_support::GreedyPlayer::Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "GameScreen: no playable level 7777"));
    EXPECT_TRUE(screen->HasLevel());
    EXPECT_EQ(screen->levelNumber, 1);
    // Playing level 1 as a fallback must not store 1 over 7777, even after several seconds on the
    // screen.
    rig.StepSeconds(8);
    EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 7777) << "progress is not overwritten";
}

}  // namespace
