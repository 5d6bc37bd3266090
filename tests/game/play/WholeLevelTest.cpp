// A whole shipped level on the headless rig: chapter 1's first level, played through the real
// scene with scripted touches on a fixed seed, is won by a fixed list of aim directions and ends
// on the win notice.

#include <gtest/gtest.h>

#include "game/board/GameState.h"
#include "game/board/LevelInfo.h"
#include "game/play/LevelGoal.h"
#include "game/play/WinPopup.h"
#include "tests/game/play/LevelScreenFixture.h"

namespace {

using level_screen_tests::LevelScreenFixture;

// The seed of the colour order, the random tiles and the launcher's colours.
constexpr uint64_t kSeed = 7;
// Degrees above +x from the launcher, one per shot. Found once with the greedy test player on
// kSeed; when the draws from the seeded source change, find them again the same way.
constexpr double kAims[] = {31.0, 31.0, 59.5, 55.0};

class WholeLevel : public LevelScreenFixture {
protected:
    void OpenShipped(int number) {
        content.WriteChapterText(1, testing_support::ReadFile(testing_support::FixturesFolder().parent_path().parent_path() /
                                                              "resources" / "AssetBundles" / "chapter1.json"));
        Vorrendal::ListShuffle::Rng.Seed(kSeed);
        OpenWritten(number);
    }
};

TEST_F(WholeLevel, ChapterOneLevelOneIsWonByAFixedListOfShotsUpToTheWinNotice) {
    OpenShipped(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(UntilPlayable()) << "the start chain never reached play";
    const int shots = queue->NumBubblesLeft;
    int shot = 0;
    for (const double degrees : kAims) {
        SCOPED_TRACE(shot);
        ASSERT_FALSE(logic->gameHasEnded) << "ended before shot " << shot;
        ASSERT_TRUE(UntilPlayable());
        Click(AimPoint(degrees));
        ASSERT_EQ(queue->NumBubblesLeft, shots - 1 - shot) << "the shot was fired";
        ASSERT_TRUE(UntilTurnDone());
        ++shot;
    }
    ASSERT_TRUE(logic->gameHasEnded) << "the level is not over after the last shot";
    ASSERT_TRUE(logic->gameState && screen->levelInfo);
    EXPECT_TRUE(screen->levelInfo->Goals.front()->IsComplete(*logic->gameState)) << "won, not lost";
    EXPECT_EQ(logic->bubblesLeftOnWin, shots - static_cast<int>(std::size(kAims)));
    EXPECT_GE(logic->gameState->Score, screen->levelInfo->Star1Score);
    EXPECT_EQ(screen->counts.winPopups, 1);
    EXPECT_EQ(screen->counts.continuePopups, 0);
    ASSERT_TRUE(rig.StepUntil([&] { return dynamic_cast<Vorrendal::WinPopup*>(screen->TopPopup()) != nullptr; },
                              60 * 30))
        << "the win notice never opened";
    EXPECT_FALSE(screen->CanPlayerShoot());
}

}  // namespace
