// The level scene: its layout, the start chain, the gates on shooting, pause and the input lock,
// a missing level record, and a level lost by running out of shots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/board/Bubble.h"
#include "game/play/Chef.h"
#include "game/board/GameState.h"
#include "game/board/Sidewalls.h"
#include "game/board/TopBound.h"
#include "game/frame/AlertPopup.h"
#include "game/play/ContinuePopup.h"
#include "game/play/FirstAttemptPopup.h"
#include "game/play/GameScroll.h"
#include "game/play/LevelObjectivePopup.h"
#include "game/play/PausePopup.h"
#include "tests/game/play/LevelScreenFixture.h"
#include "tests/support/UiLayout.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;

// Loads the real level scene through the fixture and checks it at chosen moments, from the first
// frame to the continue offer. Open returns after one frame, for tests of the layout and the start
// chain; OpenAndPlay goes on until a shot is possible. Each opening points screen, queue, shooter
// and logic at the new scene, so flags set on them must be set after it. Stored progress and the
// static start event live outside the scene: progress is written before opening, and the listener
// is removed at the end of its test.
constexpr const char* kBoard = R"(
R G B R G B R G B R G
 G B R G B R G B R G
)";

class LevelScreen : public LevelScreenFixture {};

TEST_F(LevelScreen, TheLayoutHangsTheGridBetweenTheWallsWithTheLauncherNearTheBottom) {
    OpenAndPlay({PictureLevel::Of(kBoard)});
    EXPECT_FLOAT_EQ(screen->tileWidth, 0.536f) << "2 x 0.285 x 0.94, three decimals";
    EXPECT_FLOAT_EQ(screen->totalWidth, 0.536f * 11);
    // The board is 5.896 wide; 2 percent more, times 16/9 and halved, gives about 5.35. The
    // launcher, checked below, sits 1.5 above the lower edge of that, at about -3.85.
    EXPECT_FLOAT_EQ(GameScreen::baseOrthographicSize, 0.536f * 11 * 1.02f * 1.7777778f * 0.5f);
    // Cell centres, grid-local: even rows from half a tile, odd rows from a whole one.
    ASSERT_EQ(screen->tilePositions.size(), 2u);
    EXPECT_EQ(screen->tilePositions[0].size(), 11u);
    EXPECT_EQ(screen->tilePositions[1].size(), 10u);
    // The first centre is at 0.268 - 2.948 = -2.68 and the eleventh, ten tiles on, at 2.68. The
    // ten cells of an odd row run from -2.412 to 2.412, so both kinds of row are centred on the
    // grid.
    EXPECT_FLOAT_EQ(screen->tilePositions[0][0].x, 0.268f - screen->totalWidth / 2);
    EXPECT_FLOAT_EQ(screen->tilePositions[1][0].x, 0.536f - screen->totalWidth / 2);
    // Rows are 0.464 apart, the tile width times half the root of three, so that neighbouring
    // bubbles touch across rows.
    EXPECT_FLOAT_EQ(screen->tilePositions[1][0].y, -0.464f - 0.268f);

    const float half = screen->totalWidth / 2;
    const auto* left = screen->leftWall->GetComponent<engine::BoxCollider2D>();
    const auto* right = screen->rightWall->GetComponent<engine::BoxCollider2D>();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(screen->leftWall->Layer(), "Wall");
    EXPECT_NE(screen->leftWall->GetComponent<Sidewalls>(), nullptr);
    // The inner faces of the walls are compared, not their centres: they must meet the board's
    // edges at -2.948 and 2.948 whatever the walls' thickness.
    EXPECT_NEAR(left->WorldCentre().x + left->Size().x / 2, -half, 1e-4f);
    EXPECT_NEAR(right->WorldCentre().x - right->Size().x / 2, half, 1e-4f);
    // The wall has to reach far above the board and down past the launcher, or a shot could leave
    // the field around its end.
    EXPECT_GE(left->WorldCentre().y + left->Size().y / 2, 999.0f);
    EXPECT_LT(left->WorldCentre().y - left->Size().y / 2, Launcher().y);
    const auto* top = screen->topLine->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(screen->topLine->Layer(), "Wall");
    EXPECT_NE(screen->topLine->GetComponent<TopBound>(), nullptr);
    EXPECT_FLOAT_EQ(top->Size().x, screen->totalWidth) << "exactly between the walls";
    // As a child of the grid the top line moves along with it, and its local position is measured
    // in grid units.
    EXPECT_EQ(screen->topLine->Parent(), screen->GameScroll->bubbleGrid.Get());
    EXPECT_NEAR(Launcher().y, -GameScreen::baseOrthographicSize + 1.5f, 1e-4f);
    EXPECT_EQ(queue->BubblesLeftText(), "30");
}

// The chef beside the launcher, clear of the board and the screen's edge; the swap button beside
// the next bubble, not over it (the overlay's rects are in screen pixels, as the camera maps).
TEST_F(LevelScreen, TheChefStandsBesideTheLauncherAndTheSwapButtonLeavesTheNextBubbleInSight) {
    OpenAndPlay({PictureLevel::Of(kBoard)});
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 chef = screen->chef->GetGameObject()->Position();
    // At least 1.5 to the right of the launcher, while the 0.7 kept free on the chef's right side
    // limits its x to 2.948 - 0.7 = 2.248.
    EXPECT_GE(chef.x - Launcher().x, 1.5f);
    EXPECT_LE(chef.x + 0.7f, screen->totalWidth / 2) << "the chef's width stays on the board's side";
    EXPECT_NEAR(chef.y, Launcher().y, 0.5f);

    const Bubble* next = queue->GetSecondaryBubble();
    ASSERT_NE(next, nullptr);
    const engine::Vec3 at = camera->WorldToScreenPoint(next->GetGameObject()->Position());
    // The button is looked up by its full path, so renaming or moving any of the three objects
    // breaks this test.
    const engine::GameObject* swap = rig.World().Find("HUDCanvas/HUDCanvasWrapper/SwapButton");
    ASSERT_NE(swap, nullptr);
    const testing_support::UiBox box = testing_support::BoxOf("the swap button", swap);
    // Only the bubble's centre is tested against the button's box, and a centre lying exactly on
    // an edge counts as outside.
    EXPECT_FALSE(at.x > box.min.x && at.x < box.max.x && at.y > box.min.y && at.y < box.max.y)
        << "the next bubble at " << at.x << "," << at.y << " lies under the swap button";
}

TEST_F(LevelScreen, AnEmptyRowZeroHangsTheTopLineHalfATileHigher) {
    // Open is enough here: the top line has its place after the first frame, before any notice or
    // shot.
    Open({PictureLevel::Of(R"(
. . . . . . . . . . .
 G B R G B R G B R G
)")});
    // Half of the 0.536 tile plus 0.11 gives 0.378 above the grid's origin.
    EXPECT_NEAR(screen->topLine->LocalPosition().y, 0.268f + 0.11f, 1e-5f);
}

TEST_F(LevelScreen, TheStartChainRunsItsNoticesInOrderThenStartsPlay) {
    int raised = 0;
    int raisedWith = 0;
    // Subscribed before the scene opens so that no raise is missed. The event is static and the
    // lambda refers to locals of this test, so the token must be removed before they go out of
    // scope.
    const engine::NoticeToken token = GameScreen::LevelStartedEvent.Add([&](int n) {
        ++raised;
        raisedWith = n;
    });
    Open({PictureLevel::Of(kBoard)});
    // The argument only carries a type. Callers pass a typed null pointer, which is never
    // dereferenced.
    auto topIs = [&](auto* kind) {
        using T = std::remove_pointer_t<decltype(kind)>;
        return dynamic_cast<T*>(screen->TopPopup()) != nullptr;
    };
    ASSERT_TRUE(rig.StepUntil([&] { return topIs(static_cast<LevelObjectivePopup*>(nullptr)); }, 300));
    const uint64_t objectiveAt = rig.Frame();
    EXPECT_FALSE(logic->GameStarted);
    EXPECT_EQ(raised, 0);
    ASSERT_TRUE(rig.StepUntil([&] { return raised == 1; }, 400));
    // Frames are turned into seconds at 60 per second, so 0.05 allows about three frames: 177 to
    // 183 of them pass.
    EXPECT_NEAR(static_cast<double>(rig.Frame() - objectiveAt) / 60.0, 3.0, 0.05);
    EXPECT_EQ(raisedWith, 1);
    ASSERT_TRUE(rig.StepUntil([&] { return topIs(static_cast<FirstAttemptPopup*>(nullptr)); }, 30));
    const uint64_t firstAt = rig.Frame();
    EXPECT_EQ(screen->Panel()->GetComponent<engine::ui::Image>()->GetColor().a, 0.0f) << "no dimming";
    EXPECT_FALSE(queue->primaryBubble) << "nothing spawns before the notices are done";
    ASSERT_TRUE(rig.StepUntil([&] { return logic->GameStarted; }, 300));
    EXPECT_NEAR(static_cast<double>(rig.Frame() - firstAt) / 60.0, 2.0, 0.05);
    EXPECT_TRUE(queue->primaryBubble && queue->secondaryBubble);
    EXPECT_TRUE(screen->GOHUDCanvas->ActiveSelf());
    EXPECT_TRUE(logic->gameState->isFirstAttempt);
    EXPECT_EQ(PPLevelData::getLastLevelAttempted(), 1);
    // Two more seconds of play, to catch a second raise after the start.
    rig.Step(120);
    EXPECT_EQ(raised, 1) << "raised once";
    GameScreen::LevelStartedEvent.Remove(token);
}

TEST_F(LevelScreen, ARetryShowsNoFirstAttemptNotice) {
    // Both values go into the store before the scene opens, so the start chain finds level 1
    // already attempted.
    PPLevelData::setLevelAttemptStatus(1);
    PPLevelData::setLastLevelAttempted(1);
    Open({PictureLevel::Of(kBoard)});
    bool sawFirstAttempt = false;
    // The predicate looks at the top popup on every frame, so even a brief notice is caught. A
    // timeout is caught by the GameStarted check below.
    rig.StepUntil(
        [&] {
            sawFirstAttempt |= dynamic_cast<FirstAttemptPopup*>(screen->TopPopup()) != nullptr;
            return logic->GameStarted;
        },
        600);
    EXPECT_TRUE(logic->GameStarted);
    EXPECT_FALSE(sawFirstAttempt);
    EXPECT_FALSE(logic->gameState->isFirstAttempt);
}

TEST_F(LevelScreen, NoShotWhileAPopupIsOpenAndPauseResumes) {
    OpenAndPlay({PictureLevel::Of(kBoard)});
    EXPECT_TRUE(screen->CanPlayerShoot());
    screen->OnPauseButtonPressed();
    // The lock and the scroll stop take hold within the button call; the popup itself is looked
    // for two frames later.
    EXPECT_TRUE(screen->IsInputLocked);
    EXPECT_TRUE(screen->GameScroll->isScrollDisabled);
    rig.Step(2);
    auto* pause = dynamic_cast<PausePopup*>(screen->TopPopup());
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(screen->CanPlayerShoot());
    // Even with the lock lifted, an open popup keeps the launcher quiet.
    screen->IsInputLocked = false;
    EXPECT_FALSE(screen->CanPlayerShoot());
    pause->OnContinueButtonPressed();
    // Gives the closing popup 40 frames to leave. The lock was already lifted by hand, so the last
    // check depends on the popup being gone.
    rig.Step(40);
    EXPECT_EQ(screen->TopPopup(), nullptr);
    EXPECT_TRUE(screen->CanPlayerShoot());
}

TEST_F(LevelScreen, PauseIsRefusedAfterTheEndAndDuringTheBonus) {
    const struct {
        const char* name;
        bool ended;
        bool bonus;
    } cases[] = {{"after the end", true, false}, {"during the bonus", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened for each case because the flags set below belong to the scene's objects and
        // would otherwise carry over.
        OpenAndPlay({PictureLevel::Of(kBoard)});
        logic->gameHasEnded = c.ended;
        queue->isPlayingEndGameSequence = c.bonus;
        screen->OnPauseButtonPressed();
        rig.Step(2);
        EXPECT_EQ(screen->TopPopup(), nullptr);
        EXPECT_FALSE(screen->IsInputLocked);
    }
}

TEST_F(LevelScreen, UnlockInputWaitsForTheResolversChains) {
    OpenAndPlay({PictureLevel::Of(kBoard)});
    const struct {
        const char* name;
        bool boosters;
        bool voids;
        bool unlocked;
    } cases[] = {
        {"chaining boosters", true, false, false}, {"chaining voids", false, true, false}, {"idle", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Locked anew on each pass and both flags written, so a case does not depend on the one
        // before it.
        screen->LockInput();
        logic->IsChainingBoosters = c.boosters;
        logic->IsChainingVoids = c.voids;
        screen->UnlockInput();
        EXPECT_EQ(screen->IsInputLocked, !c.unlocked);
    }
}

TEST_F(LevelScreen, AStoredLevelWithoutARecordPlaysLevelOneAndKeepsTheStore) {
    // The chapter holds one level while the scene is asked for number 42.
    Open({PictureLevel::Of(kBoard)}, 42);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "GameScreen: no playable level 42"));
    ASSERT_TRUE(screen->HasLevel());
    EXPECT_EQ(screen->levelNumber, 1);
    ASSERT_TRUE(UntilPlayable());
    EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 42) << "progress is not overwritten";
    // True is what the status reads with no attempt on record.
    EXPECT_TRUE(PPLevelData::getLevelAttemptStatus(1)) << "nothing stored for the stand-in level";
}

TEST_F(LevelScreen, ABrokenChapterFileOpensTheAlertAndBuildsNoBoard) {
    // Open would write a well-formed chapter, so this test repeats its steps by hand: raw text
    // into the file, loaded chapters dropped so the text is really read, then the scene.
    content.WriteChapterText(1, "{ this is not a chapter");
    Vorrendal::ChapterAssetsManager::UnloadAll();
    PPLevelData::setLastPlayedLevel(3);
    rig.World().LoadScene(GameScreen::kSceneName);
    rig.Step(3);
    // Only screen is looked up here. The fixture's shooter, queue and logic stay null, so helpers
    // that use them, such as UntilPlayable or Click, must not be called.
    screen = rig.World().FindObjectOfType<GameScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->HasLevel());
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "GameScreen: no playable level 3"));
    EXPECT_EQ(screen->LastAlertText(), "This level could not be loaded.");
    EXPECT_NE(dynamic_cast<AlertPopup*>(screen->TopPopup()), nullptr);
    rig.Step(60);  // nothing else runs, nothing crashes
}

TEST_F(LevelScreen, AFixtureLevelIsLostByRunningOutOfShotsUpToTheContinueOffer) {
    PictureLevel two = PictureLevel::Of(R"(
R R R R R R R R R R R
 R R R R R R R R R R
)", 2);
    // Both shots are blue and the board is all red, so neither can make a match. The board
    // outlives the two shots and the level can only end by running out.
    two.colours = {ColorBubbleType::Red, ColorBubbleType::Blue};
    two.startingPair = std::pair{ColorBubbleType::Blue, ColorBubbleType::Blue};
    OpenAndPlay({two});
    ASSERT_EQ(queue->NumBubblesLeft, 2);
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(UntilPlayable());
        // 80 and 100 degrees are mirror images about straight up. Three units out, the aim points
        // lie about 0.52 right and left of the launcher, so the shots go to different places.
        Click(AimPoint(shot == 0 ? 80 : 100));
        ASSERT_TRUE(UntilTurnDone());
    }
    EXPECT_EQ(queue->NumBubblesLeft, 0);
    EXPECT_FALSE(queue->primaryBubble);
    EXPECT_TRUE(logic->gameHasEnded);
    // The offer is counted by the end of the last turn, but its popup may take up to another 300
    // frames to come up.
    EXPECT_EQ(screen->counts.continuePopups, 1);
    ASSERT_TRUE(rig.StepUntil([&] { return dynamic_cast<ContinuePopup*>(screen->TopPopup()) != nullptr; }, 300));
    EXPECT_FALSE(screen->CanPlayerShoot());
}

}  // namespace
