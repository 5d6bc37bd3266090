// The game around the turns: win and loss at the gate, start (with the bird), continue, restart,
// and the gates that hold a turn open (the bird's scrolls, charge particles).

#include <gtest/gtest.h>

#include "game/board/BlockerBubble.h"
#include "game/frame/ParticleToTarget.h"
#include "game/play/Bird.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

class TurnFlow : public TurnFixture {};

// Popping the pair clears every colour bubble; the iron stays for the clearing.
constexpr const char* kLastPair = R"(
R R . I
 . . .
)";

TEST_F(TurnFlow, AWinRaisesTheScoreToTheFirstStarBeforeTheClearingAddsItsDrops) {
    const struct {
        const char* name;
        int shotsLeftAfter;
        bool timer;
        int wantLeftOnWin;
        bool wantPopup;
    } cases[] = {
        {"shots left: the bonus sequence", 4, false, 4, false},
        {"no shots left: the win popup", 0, false, 0, true},
        {"a timer level stores -1", 4, true, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kLastPair);
        // The matching shot pops three bubbles for 3 * 10 = 30 points, far below this star, so the
        // raise on winning shows clearly in the final score.
        board.levelInfo->Star1Score = 1000;
        scroll->isTimerLevel = c.timer;
        // The shot itself uses one up: loading 4 + 1 leaves 4 when the win is decided, and 0 + 1
        // leaves none.
        launcher->NumBubblesLeft = c.shotsLeftAfter + 1;
        Fire(ColorBubbleType::Red, 0, 1, 0, 2);
        Quiet();
        EXPECT_TRUE(logic->gameHasEnded);
        EXPECT_FALSE(logic->GameStarted);
        EXPECT_TRUE(scroll->isScrollDisabled);
        EXPECT_EQ(logic->bubblesLeftOnWin, c.wantLeftOnWin);
        // The order of steps shows in this sum: 30 points are raised to 1000, then the iron's drop
        // adds 100, giving 1100. Raising after the clearing would turn 30 + 100 into just 1000.
        EXPECT_EQ(logic->gameState->Score, 1000 + config.ScoreDroppedSpecialBubble);
        EXPECT_EQ(level().GetTile(0, 3), nullptr) << "the iron was cleared";
        EXPECT_EQ(screen->counts.levelCompletedAnimations, 1);
        EXPECT_EQ(screen->counts.winPopups, 1) << "the bonus sequence ends in the win notice too";
        EXPECT_EQ(launcher->counts.endGameSequences, c.wantPopup ? 0 : 1);
        EXPECT_EQ(screen->counts.continuePopups, 0);
        EXPECT_EQ(launcher->counts.gameEndedCalls, 1);
    }
}

TEST_F(TurnFlow, ALossComesWithTheLastShotButNotWhileAChargedShotIsDue) {
    const struct {
        const char* name;
        int shots;
        bool chargedDue;
        bool lost;
    } cases[] = {
        {"the last shot misses", 1, false, true},
        {"shots remain", 2, false, false},
        {"a charged shot is due", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kLastPair);
        // Firing spends one, so a count of 1 reaches the turn's end as 0 and a count of 2 still
        // leaves a shot.
        launcher->NumBubblesLeft = c.shots;
        launcher->shouldEquipChargedShot = c.chargedDue;
        // There is no blue on this board, so the shot parks at (1, 1) and the goal of clearing the
        // board stays unmet. The outcome then depends on the shot count and the charged flag
        // alone.
        Fire(ColorBubbleType::Blue, 0, 1, 1, 1);
        Quiet();
        EXPECT_EQ(logic->gameHasEnded, c.lost);
        EXPECT_EQ(screen->counts.continuePopups, c.lost ? 1 : 0);
        EXPECT_EQ(logic->GameStarted, !c.lost);
        // Nothing more happens once the game has ended. A due charged shot that cannot be loaded
        // yet was dropped at the turn's end, so the next check ends the level.
        logic->CheckGoals();
        // In the lost case the count must stay at 1 after the extra check. In the charged case it
        // goes from 0 to 1 here, and with a shot remaining it stays 0.
        EXPECT_EQ(screen->counts.continuePopups, c.lost || c.chargedDue ? 1 : 0);
        EXPECT_FALSE(launcher->shouldEquipChargedShot);
    }
}

// No frame is stepped after the call, so the scroll lock, the end flag and the continue popup must
// all be in place when it returns.
TEST_F(TurnFlow, ATimerLevelFailsThroughTheScroller) {
    Build(kLastPair);
    logic->timerLevelFailed();
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Timer level failed"));
    EXPECT_TRUE(scroll->isScrollDisabled);
    EXPECT_TRUE(logic->gameHasEnded);
    EXPECT_EQ(screen->counts.continuePopups, 1);
}

TEST_F(TurnFlow, AForcedWinEndsTheLevelWithItsStars) {
    Build(kLastPair);
    // The pair and the iron are still on the board, so the win comes from the call and not from a
    // met goal.
    logic->WinGame(2);
    EXPECT_EQ(logic->winWithStars, 2);
    EXPECT_TRUE(logic->gameHasEnded);
    EXPECT_EQ(screen->counts.levelCompletedAnimations, 1);
}

TEST_F(TurnFlow, ContinuingRefillsTheLauncherOrPushesATimerBoardBack) {
    const struct {
        const char* name;
        bool timer;
    } cases[] = {{"shots", false}, {"timer", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kLastPair);
        // Messages from the previous case would otherwise still be in the rig's log and be counted
        // again.
        rig.ClearLogs();
        // Build has already put in the goal of clearing the board, so the timer goal has to
        // replace it afterwards, before ContinueGame runs.
        if (c.timer) board.levelInfo->Goals = {std::make_shared<TimerGoal>()};
        launcher->NumBubblesLeft = 0;
        // Sets up the state of a lost game by hand instead of playing a loss.
        logic->gameHasEnded = true;
        logic->GameStarted = false;
        logic->ContinueGame();
        EXPECT_FALSE(logic->gameHasEnded);
        EXPECT_TRUE(logic->GameStarted);
        EXPECT_EQ(screen->counts.gameContinued, 1);
        // From zero shots, the shot level gets 0 + 5 = 5, while the timer level stays at 0 because
        // its board is moved instead.
        EXPECT_EQ(launcher->NumBubblesLeft, c.timer ? 0 : config.ContinueGameAmount);
        EXPECT_EQ(rig.CountLogs("Scrolling for timer level continued"), c.timer ? 1 : 0);
        EXPECT_EQ(launcher->counts.turnsCompleted, c.timer ? 1 : 0) << "an empty launcher fills as after a turn";
    }
}

TEST_F(TurnFlow, RestartingRebuildsTheLevelAndResetKeepsTheFirstAttemptFlag) {
    Build(kLastPair);
    logic->gameState->isFirstAttempt = true;
    logic->gameState->Score = 500;
    logic->gameHasEnded = true;
    logic->RestartGame();
    EXPECT_EQ(screen->counts.gameRestarted, 1);
    EXPECT_EQ(screen->counts.levelsInitialized, 1);
    // Clears the score and both game flags, but has to carry the first-attempt flag over, since
    // that belongs to the level's history and not to one try.
    logic->Reset();
    EXPECT_EQ(logic->gameState->Score, 0);
    EXPECT_TRUE(logic->gameState->isFirstAttempt);
    EXPECT_FALSE(logic->gameHasEnded);
    EXPECT_FALSE(logic->GameStarted);
}

TEST_F(TurnFlow, StartingABirdLevelMakesTheBirdAndHoldsTheTurnUntilItSettles) {
    Build(kLastPair);
    board.levelInfo->Goals = {std::make_shared<BirdEscapeGoal>()};
    // Build leaves the game marked as started; lowering the flag lets the test see StartGame raise
    // it.
    logic->GameStarted = false;
    logic->StartGame();
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Start game called"));
    ASSERT_TRUE(logic->GOBird);
    EXPECT_EQ(logic->GOBird->GetComponent<Bird>()->gameLogic.Get(), logic);
    EXPECT_TRUE(logic->GameStarted);
    // Starting the level opens turn 1 without any shot, and that turn must close by itself within
    // the next 0.2 s, which is 12 frames.
    EXPECT_TRUE(logic->currentTurnActive);
    EXPECT_EQ(logic->turnNumber, 1);
    rig.StepSeconds(0.2);
    EXPECT_FALSE(logic->currentTurnActive);
    // A second start makes no second bird.
    engine::GameObject* bird = logic->GOBird.Get();
    logic->StartGame();
    EXPECT_EQ(logic->GOBird.Get(), bird);
}

TEST_F(TurnFlow, TwoBirdScrollsMakeThreeCyclesBeforeTheTurnCompletes) {
    Build(kLastPair);
    board.levelInfo->Goals = {std::make_shared<BirdEscapeGoal>()};
    scroll->SetGameInfo(board.level, board.layout.TileHeight, {}, board.topLine, logic);
    logic->StartGame();
    // StartGame opens a turn of its own. It has to be over before the shot, and the event log is
    // made later still, so its single turn is the shot's.
    rig.StepSeconds(0.2);
    scroll->isBirdLevel = true;
    // The bird climbs to row 3 (3 rows and more below its resting height: a scroll), then to row 1
    // (2 rows above it: a scroll back), then stays; the board's own lowest row needs no scroll.
    logic->GOBird->GetComponent<Bird>()->scriptedRows = {3, 1, 1};
    EventLog events(rig);
    Fire(ColorBubbleType::Blue, 0, 1, 1, 1);
    Quiet();
    // Three cycles add up as two that scroll and one that doesn't; the bird's own messages below
    // split the same way, two moves and one stay.
    EXPECT_EQ(rig.CountLogs("Scrolling Level: "), 2);
    EXPECT_EQ(rig.CountLogs("Bird level scrolled"), 2);
    EXPECT_EQ(rig.CountLogs("Bird level didn't scroll"), 1);
    EXPECT_EQ(rig.CountLogs("Bird updated"), 2);
    EXPECT_EQ(rig.CountLogs("Bird didn't move"), 1);
    EXPECT_EQ(events.Count("turn"), 1);
    EXPECT_EQ(logic->gameState->birdRow, 1);
    EXPECT_EQ(logic->birdState, 0);
    EXPECT_EQ(logic->GOBird->GetComponent<Bird>()->scrollsFollowed, 2);
    // The turn end only unlocks; each scroll unlocks at its end, and the last cycle's answer too.
    EXPECT_EQ(screen->counts.unlockInputCalls, 4);
}

TEST_F(TurnFlow, ChargeParticlesHoldTheTurnAndGrowTheChargeOncePerBurst) {
    Build(R"(
R R . G
 . . .
)");
    board.levelInfo->chargedShotMatchFillRate = 0.25f;
    screen->chargedShotActive = true;
    engine::GameObject* orb = rig.World().CreateObject("Orb");
    orb->SetPosition({0, -6, 0});
    screen->GOChargedShot = orb;
    EventLog events(rig);
    Fire(ColorBubbleType::Red, 0, 1, 0, 2);
    // The burst is pulled to the orb itself.
    ASSERT_TRUE(rig.StepUntil([] { return ParticleToTarget::ParticleExists(); }));
    const ParticleToTarget* burst = rig.World().FindObjectOfType<ParticleToTarget>();
    EXPECT_EQ(burst->Target.Get(), orb);
    EXPECT_TRUE(burst->play);
    Quiet();
    EXPECT_EQ(events.Count("turn"), 1);
    // The fill rate is added once for the whole burst: three popped bubbles give 0.25, not 0.75.
    EXPECT_FLOAT_EQ(launcher->energyOrbFillLevel, 0.25f);
    EXPECT_FALSE(launcher->canConsumeBubble);
    EXPECT_EQ(rig.CountLogs("current particles: 0"), 1);
    EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 0);
    // The turn ends with the last particle, after the last pop and its pass.
    const auto bubbles = events.Frames("bubble");
    // Stops the test here when nothing popped, since back() on an empty vector is undefined.
    ASSERT_FALSE(bubbles.empty());
    // The margin is 0.4 * 60 = 24 frames after the last pop.
    EXPECT_GE(events.Frames("turn").front(), bubbles.back() + static_cast<uint64_t>(0.4 * 60));
}

TEST_F(TurnFlow, TheAppComingBackLogsUnpauseSound) {
    Build(kLastPair);
    // One frame runs in each state, and exactly one message is expected over the whole pause and
    // return.
    rig.Pause(true);
    rig.Step();
    rig.Pause(false);
    rig.Step();
    EXPECT_EQ(rig.CountLogs("unpause sound"), 1);
}

}  // namespace
