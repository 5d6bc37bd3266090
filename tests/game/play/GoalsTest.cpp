/*
 * Checks the rules that decide whether a level is won, the texts offered when it is not, and the
 * number the HUD shows. A GameState subscribes to collect events when it is constructed, so tests
 * build the state first, raise events on the shared bus, and then ask a goal about that state.
 * Goals read the board through the state's level, which most tests draw as a text picture. The HUD
 * tests use the same kind of board but pass its tiles straight to the counter, whose idea of what
 * is left differs from the clear goal's.
 */
#include "game/play/LevelGoal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/EventRecords.h"
#include "game/board/GameState.h"
#include "game/board/Level.h"
#include "game/frame/EventManager.h"
#include "game/play/Bird.h"
#include "game/play/HUDGoals.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::HandBoard;
using testing_support::TestRig;

// Names no state: the event reaches every GameState alive at that moment, so the one under test
// must already exist.
void Collect(int32_t amount) {
    EventManager::RaiseEvent(CollectablesCollectedEvent(CollectableBubbleType::Recipe, amount));
}

// ---- The attempt's record ----

TEST(GameStateRecord, StartsEmptyWithEveryCollectableKeyAndCountsCollectedEvents) {
    GameState state(std::make_shared<Level>(2, 3));
    EXPECT_EQ(state.Score, 0);
    EXPECT_FALSE(state.isFirstAttempt);
    // The key must be there before anything is collected, because `at` throws for a missing one.
    ASSERT_EQ(state.CollectedCollectables.count(CollectableBubbleType::Recipe), 1u);
    EXPECT_EQ(state.CollectedCollectables.at(CollectableBubbleType::Recipe), 0);

    Collect(1);
    Collect(1);
    EXPECT_EQ(state.CollectedCollectables.at(CollectableBubbleType::Recipe), 2);
    // Amounts are added, not events: 1 + 1 + 3 gives 5 after three events.
    Collect(3);
    EXPECT_EQ(state.Collected(CollectableBubbleType::Recipe), 5);
}

// Reset prepares the same record for another go: score and counts return to 0, while the flag set
// above must survive.
TEST(GameStateRecord, ResetClearsScoreAndCountsButKeepsTheFirstAttemptFlag) {
    GameState state(std::make_shared<Level>(2, 3));
    state.Score = 1234;
    state.isFirstAttempt = true;
    Collect(2);
    state.Reset();
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.CollectedCollectables.at(CollectableBubbleType::Recipe), 0);
    EXPECT_TRUE(state.isFirstAttempt);
    // Still listening after a reset.
    Collect(1);
    EXPECT_EQ(state.Collected(CollectableBubbleType::Recipe), 1);
}

// The second record is built while the first still listens, as happens when a new one is made
// before the old one is dropped. It ends at 1, not 2, because the first event was raised before it
// existed.
TEST(GameStateRecord, AReplacedRecordLeavesTheBusAndOnlyTheCurrentOneCounts) {
    auto level = std::make_shared<Level>(2, 3);
    auto first = std::make_unique<GameState>(level);
    Collect(1);
    auto second = std::make_unique<GameState>(level);
    // This is unique_ptr's reset, which destroys the record, not GameState::Reset; the destructor
    // has to take the listener off the bus.
    first.reset();  // replaced, as a new level set-up does
    EXPECT_EQ(EventManager::ListenerCount<CollectablesCollectedEvent>(), 1u);
    Collect(1);
    EXPECT_EQ(second->Collected(CollectableBubbleType::Recipe), 1);
}

// ---- IsComplete ----

// The clear and timer goals count colour bubbles only (chameleons too), in every stored row.
TEST(GoalIsComplete, ClearAndTimerGoalsAreMetWhenNoColourBubbleIsLeft) {
    struct Case {
        const char* name;
        const char* picture;
        bool complete;
    };
    // The last case has a full-looking grid that is nonetheless complete, since none of its pieces
    // is a colour bubble. The covered bubble is the opposite trap: it still counts although
    // something lies over it.
    const Case cases[] = {
        {"empty grid", ". . .\n . .", true},
        {"one colour bubble", ". R .\n . .", false},
        {"a covered colour bubble", ". . .\n Bi .", false},
        {"a chameleon", "C . .\n . .", false},
        {"only blockers, specials and recipes", "I W K\n Sb Sc", true},
    };
    const ClearBubblesGoal clear;
    const TimerGoal timer;
    for (const Case& c : cases) {
        TestRig rig;
        HandBoard board = HandBoard::Build(c.picture);
        const GameState state(board.level);
        EXPECT_EQ(clear.IsComplete(state), c.complete) << c.name;
        EXPECT_EQ(timer.IsComplete(state), c.complete) << c.name;
    }
}

TEST(GoalIsComplete, AColourBubbleInTheSpareRowStillCounts) {
    TestRig rig;
    HandBoard board = HandBoard::Build("R . .\n . .");
    Level& level = *board.level;
    // The picture has two rows, so index 2 is the stored row below them. The bubble is moved
    // rather than copied: with the old cell left filled, the text below would not say 1.
    level.Tiles[2][1] = level.Tiles[0][0];
    level.Tiles[0][0].Reset();
    const GameState state(board.level);
    EXPECT_FALSE(ClearBubblesGoal().IsComplete(state));
    EXPECT_EQ(ClearBubblesGoal().getContinuePopupText(state).description, "Only 1 bubbles remaining");
}

TEST(GoalIsComplete, CollectGoalIsMetWhenEnoughWereCollected) {
    struct Case {
        int32_t amount, collected;
        bool complete;
    };
    // Covers nothing wanted, one short, exactly enough and too many. Going over the amount still
    // wins, so the comparison must not be for equality.
    const Case cases[] = {{0, 0, true}, {3, 2, false}, {3, 3, true}, {3, 5, true}};
    for (const Case& c : cases) {
        // A new state for each case, made before Collect, keeps the counts of earlier cases out
        // and makes sure the event is heard.
        GameState state(std::make_shared<Level>(1, 3));
        Collect(c.collected);
        CollectCollectablesGoal goal;
        goal.Amount = c.amount;
        EXPECT_EQ(goal.IsComplete(state), c.complete) << c.amount << " wanted, " << c.collected << " collected";
    }
}

// The goal reads birdRow from the state, so no Bird object is needed here. Row 0 is the top, and
// row 1 is not close enough.
TEST(GoalIsComplete, BirdGoalIsMetOnlyInRowZero) {
    GameState state(std::make_shared<Level>(1, 3));
    const BirdEscapeGoal goal;
    state.birdRow = 1;
    EXPECT_FALSE(goal.IsComplete(state));
    state.birdRow = 0;
    EXPECT_TRUE(goal.IsComplete(state));
}

// An empty grid counts as a win, so a missing level must not be mistaken for one: both goals
// answer false and the error is logged.
TEST(GoalIsComplete, AStateWithoutALevelIsNoWinAndSaysWhy) {
    TestRig rig;
    const GameState state(nullptr);
    EXPECT_FALSE(ClearBubblesGoal().IsComplete(state));
    EXPECT_FALSE(TimerGoal().IsComplete(state));
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "Goals: the game state has no level"));
}

// ---- Continue popup texts ----

// A grid of `colour` colour bubbles followed by `iron` iron blockers, 11 columns wide.
std::string ColourAndIron(int colour, int iron) {
    std::string picture;
    int placed = 0;
    // Runs until all pieces are placed, and at least once so that 0 and 0 still give a row. For 30
    // colour and 5 iron the rows end at 11, 21, 32 and 42 cells, so the last 7 cells are empty.
    for (int row = 0; placed < colour + iron || row == 0; ++row) {
        const int width = (row & 1) ? 10 : 11;
        // Odd rows are one cell shorter and indented by a space, the staggered form the other
        // pictures use.
        if (row & 1) picture += " ";
        for (int c = 0; c < width; ++c, ++placed)
            picture += placed < colour ? "R " : placed < colour + iron ? "I " : ". ";
        picture += "\n";
    }
    return picture;
}

// A grid whose lowest occupied row is `row`, held by a recipe: any kind counts.
std::string LowestRow(int row) {
    std::string picture;
    // Rows alternate between three and two cells, with the recipe in the first cell of the last
    // one: LowestRow(1) gives ". . ." and then " K .".
    for (int r = 0; r <= row; ++r) {
        const bool odd = (r & 1) != 0;
        picture += odd ? " " : "";
        picture += r == row ? "K" : ".";
        picture += odd ? " .\n" : " . .\n";
    }
    return picture;
}

// Thirty is the last near count and 31 the first far one. The five iron blockers would push 30
// over the limit if they were counted.
TEST(GoalContinueTexts, ClearGoalIsNearUpToThirtyColourBubbles) {
    struct Case {
        int colour;
        ContinuePopupTexts texts;
    };
    const Case cases[] = {
        {30, {"So Close!", "Only 30 bubbles remaining"}},
        {31, {"Out Of Bubbles", "You failed to clear all the bubbles"}},
        {0, {"So Close!", "Only 0 bubbles remaining"}},
    };
    for (const Case& c : cases) {
        TestRig rig;
        HandBoard board = HandBoard::Build(ColourAndIron(c.colour, 5));  // iron never counts
        const ContinuePopupTexts texts = ClearBubblesGoal().getContinuePopupText(GameState(board.level));
        EXPECT_EQ(texts.header, c.texts.header) << c.colour;
        EXPECT_EQ(texts.description, c.texts.description) << c.colour;
    }
}

// The number is the row's index plus one: row 9 reads 10 and is still near, while row 10 would
// read 11 and is already far. An empty grid has no lowest row, yet reads 1.
TEST(GoalContinueTexts, TimerGoalCountsRowsDownToTheLowestOccupiedOne) {
    struct Case {
        int lowestRow;  // -1: an empty grid
        ContinuePopupTexts texts;
    };
    const Case cases[] = {
        {9, {"So Close!", "Only 10 rows remaining"}},
        {10, {"Bottom Reached", "You failed to clear bubbles fast enough"}},
        {4, {"So Close!", "Only 5 rows remaining"}},
        {-1, {"So Close!", "Only 1 rows remaining"}},
    };
    for (const Case& c : cases) {
        TestRig rig;
        HandBoard board = HandBoard::Build(c.lowestRow < 0 ? std::string(". . .\n . .") : LowestRow(c.lowestRow));
        const ContinuePopupTexts texts = TimerGoal().getContinuePopupText(GameState(board.level));
        EXPECT_EQ(texts.header, c.texts.header) << c.lowestRow;
        EXPECT_EQ(texts.description, c.texts.description) << c.lowestRow;
    }
}

// Each case sits on one side of both limits: 10 - 7 leaves 3 recipes, which is near, and 10 - 6
// leaves 4, which is far; for the bird, row 9 is near and row 10 far.
TEST(GoalContinueTexts, CollectAndBirdGoalsAtTheirThresholds) {
    struct Case {
        const char* name;
        int32_t collected;  // of 10 wanted
        int32_t birdRow;
        ContinuePopupTexts collect, bird;
    };
    const Case cases[] = {
        {"near", 7, 9, {"So Close!", "Only 3 recipes remaining"}, {"So Close!", "Only 9 rows remaining"}},
        {"far", 6, 10, {"Out Of Bubbles", "You failed to collect all the recipes"},
         {"Out of Bubbles", "You failed to reach the top"}},
    };
    CollectCollectablesGoal collect;
    collect.Amount = 10;
    const BirdEscapeGoal bird;
    for (const Case& c : cases) {
        // Collected amounts add up within a state, so sharing one would turn the second case's 6
        // into 13.
        GameState state(std::make_shared<Level>(1, 3));
        Collect(c.collected);
        state.birdRow = c.birdRow;
        const ContinuePopupTexts collectTexts = collect.getContinuePopupText(state);
        const ContinuePopupTexts birdTexts = bird.getContinuePopupText(state);
        EXPECT_EQ(collectTexts.header, c.collect.header) << c.name;
        EXPECT_EQ(collectTexts.description, c.collect.description) << c.name;
        EXPECT_EQ(birdTexts.header, c.bird.header) << c.name;
        EXPECT_EQ(birdTexts.description, c.bird.description) << c.name;
    }
}

// ---- The HUD counter ----

class HudGoalsTest : public ::testing::Test {
protected:
    // Declared before the board because members are built in order and destroyed in reverse, so
    // the rig is there for the board's whole life.
    TestRig rig;
    // Two colour bubbles, a chameleon, an iron blocker, a special and two recipes.
    HandBoard board = HandBoard::Build(R"(
        R I K G
         C Sb K
    )");
    HUDGoals* hud = nullptr;
    engine::GameObject* bird = nullptr;

    // Wires the HUD by hand with three different icon names, so that a wrong choice shows up in
    // the sprite's name. The bird's row of 4 matches no other count on this board.
    void SetUp() override {
        engine::GameObject* object = rig.World().CreateObject("HUD");
        hud = object->AddComponent<HUDGoals>();
        hud->imgClearBubbles = "ClearIcon";
        hud->imgCollectible = "RecipeIcon";
        hud->imgBird = "BirdIcon";
        hud->imgObjective = rig.World().CreateObject("Icon", object)->AddComponent<engine::ui::Image>();
        hud->txtObjectiveCount = rig.World().CreateObject("Count", object)->AddComponent<engine::ui::Text>();
        bird = rig.World().CreateObject("Bird");
        bird->AddComponent<Bird>()->row = 4;
    }
};

// The counter takes every occupied cell, so this board gives 7 for clear and timer, although only
// R, G and C are colour bubbles. Collect counts the two K cells, and the bird mode reads the
// Bird's row, or 0 without one.
TEST_F(HudGoalsTest, EachModeShowsItsIconAndCount) {
    struct Case {
        LevelObjectiveType type;
        bool withBird;
        const char* icon;
        const char* count;
    };
    const Case cases[] = {
        {LevelObjectiveType::ClearAllBubbles, false, "ClearIcon", "7"},  // every bubble, not only colour ones
        {LevelObjectiveType::Timer, true, "ClearIcon", "7"},
        {LevelObjectiveType::CollectObjects, false, "RecipeIcon", "2"},
        {LevelObjectiveType::BirdEscape, true, "BirdIcon", "4"},
        {LevelObjectiveType::BirdEscape, false, "BirdIcon", "0"},
        {static_cast<LevelObjectiveType>(9), true, "ClearIcon", "0"},
    };
    // One HUD goes through all cases, so each must overwrite what the last one left. The unknown
    // mode 9 follows a bird case, which proves that the clear icon is set as a fallback and not
    // just left over.
    for (const Case& c : cases) {
        // The mode has to be set first, since the counter takes no mode of its own and depends on
        // the current one.
        hud->setGoal(c.type);
        hud->updateObjectiveCount(board.level->Tiles, c.withBird ? bird : nullptr);
        EXPECT_EQ(hud->currentObjectiveType, c.type);
        EXPECT_EQ(hud->imgObjective->Sprite(), c.icon) << ToString(c.type);
        EXPECT_EQ(hud->txtObjectiveCount->GetText(), c.count)
            << ToString(c.type) << (c.withBird ? " with bird" : "");
    }
}

// Iron, recipe and special make 3 occupied cells but no colour bubble. The counter is therefore no
// test for a win: the clear goal can be met while the HUD shows more than 0.
TEST_F(HudGoalsTest, AClearedColourGridIsMetWhileTheCounterStillShowsWhatIsLeft) {
    HandBoard rest = HandBoard::Build("I K .\n Sb .");
    hud->setGoal(LevelObjectiveType::ClearAllBubbles);
    hud->updateObjectiveCount(rest.level->Tiles, nullptr);
    EXPECT_TRUE(ClearBubblesGoal().IsComplete(GameState(rest.level)));
    EXPECT_EQ(hud->txtObjectiveCount->GetText(), "3");
}

}  // namespace
