// The levels of specials and blockers as content: the chapter passes the content check, every
// level builds through the packed loader as its picture shows it, and each plays through the real
// level screen with its specials and blockers going off as turns complete.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/ChapterContentLoader.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameState.h"
#include "game/board/LevelInfo.h"
#include "game/board/SpecialBubble.h"
#include "game/play/LevelGoal.h"
#include "tests/game/play/LevelScreenFixture.h"
#include "tests/support/GreedyPlayer.h"
#include "tests/support/SpecialLevels.h"

namespace {

using level_screen_tests::LevelScreenFixture;
using testing_support::LevelNumber;
using testing_support::SpecialFixtureLevels;
using testing_support::SpecialLevel;

class SpecialLevels : public LevelScreenFixture {
protected:
    SpecialLevels() {
        // The designers' configuration beside the chapter, as in the program's resources.
        content.WriteShippedConfiguration();
    }
};

TEST_F(SpecialLevels, TheChapterPassesTheContentCheck) {
    const Vorrendal::ChapterContentCheck check =
        Vorrendal::ChapterContentLoader::Check(1, engine::Dump(testing_support::PictureChapterJson(SpecialFixtureLevels())));
    ASSERT_TRUE(check.Ok());
    EXPECT_EQ(check.faults, std::vector<std::string>{});
    EXPECT_EQ(check.warnings, std::vector<std::string>{});
    ASSERT_GE(check.chapter->levels.size(), SpecialFixtureLevels().size());
    // The goals as the pictures ask them.
    const auto goalOf = [&](SpecialLevel l) {
        return check.chapter->levels.at(static_cast<size_t>(LevelNumber(l) - 1)).Goals.at(0)->GetLevelType();
    };
    EXPECT_EQ(goalOf(SpecialLevel::Bombs), Vorrendal::LevelObjectiveType::ClearAllBubbles);
    EXPECT_EQ(goalOf(SpecialLevel::TimerWings), Vorrendal::LevelObjectiveType::Timer);
    EXPECT_EQ(goalOf(SpecialLevel::BirdChameleons), Vorrendal::LevelObjectiveType::BirdEscape);
    EXPECT_EQ(goalOf(SpecialLevel::CollectChameleons), Vorrendal::LevelObjectiveType::CollectObjects);
}

TEST_F(SpecialLevels, EveryLevelBuildsAsItsPicture) {
    const auto levels = SpecialFixtureLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i + 1);
        Open(levels, static_cast<int>(i) + 1);
        ASSERT_NE(screen, nullptr);
        const auto picture = testing_support::BoardPicture::Parse(levels[i].picture);
        // The chameleons start in their template's colour; a picture shows them as C anyway.
        EXPECT_EQ(Print(), picture.ToString());
    }
}

TEST_F(SpecialLevels, EachLevelPlaysItsTurnsToTheEndWithNothingLeftPending) {
    auto levels = SpecialFixtureLevels();
    for (auto& l : levels) l.shots = 8;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i + 1);
        rig.ClearLogs();
        OpenAndPlay(levels, static_cast<int>(i) + 1);
        testing_support::GreedyPlayer player(rig);
        const auto outcome = player.Play(120);
        EXPECT_TRUE(outcome.ended) << "won or lost within its shots";
        // A timer level counts no shots; the others end within theirs.
        if (levels[i].timerSpeed == 0) {
            EXPECT_GT(outcome.shots, 0);
        }
        ASSERT_TRUE(rig.StepUntil([&] { return !logic->HasPendingWork(); }, 600));
        EXPECT_EQ(logic->countCluster, 0);
        EXPECT_FALSE(Vorrendal::BlockerFlyingBubble::IsAnyFlying());
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);

    }
}

TEST_F(SpecialLevels, ABombInTheLevelTakesItsNeighboursWithTheShot) {
    OpenAndPlay(SpecialFixtureLevels(), LevelNumber(SpecialLevel::Bombs));
    // The bomb at (5, 2) hangs in the lowest row: an aim that settles beside it.
    constexpr int kRow = 5;
    constexpr int kColumn = 2;
    ASSERT_NE(dynamic_cast<Vorrendal::SpecialBubble*>(level().GetTile(kRow, kColumn)), nullptr);
    testing_support::GreedyPlayer player(rig);
    std::optional<testing_support::GreedyPlayer::Choice> beside;
    for (const auto& c : player.Candidates())
        for (const auto& n : Vorrendal::LevelUtils::NeighbourCells(c.row, c.column))
            if (n.row == kRow && n.column == kColumn) beside = c;
    ASSERT_TRUE(beside) << "no aim settles beside the bomb";
    Click(beside->screenPoint);
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_EQ(level().GetTile(kRow, kColumn), nullptr);
    for (const auto& n : Vorrendal::LevelUtils::NeighbourCells(kRow, kColumn)) {
        EXPECT_EQ(level().GetTile(n.row, n.column), nullptr) << n.row << "," << n.column;
    }
}

}  // namespace
