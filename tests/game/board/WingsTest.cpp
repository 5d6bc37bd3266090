// Wings: a bubble that loses its hold flies to a cell near the lowest rows instead of falling,
// holding the turn until it lands; the gate sends waiting wings on their way.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/PooledObject.h"
#include "game/play/Bird.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using testing_support::StateOf;
using testing_support::WingsOf;
using testing_support::WingsState;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

// Counted from the frame in which the flight begins to the one in which it lands. The tests step
// by this number, so they go wrong if the duration setting changes without it.
constexpr int kFlightFrames = 60;  // flyingBubbleFlyDuration

// The tests reach a flight in two ways: by firing a shot and stepping until the board is quiet, or
// by taking a bubble's hold with LoseHold and then driving the gate by hand. The second way gives
// exact control over the frame in which the flight starts.
class Wings : public TurnFixture {
protected:
    // Goes through the bubble now in the cell, so the wings have to be fetched before their bubble
    // loses its hold and leaves the cell. Null for an empty cell.
    BlockerFlyingBubble* WingsAt(int row, int column) {
        Bubble* b = level().GetTile(row, column);
        return b ? WingsOf(*b) : nullptr;
    }
    // The bubble loses its hold as a falling island's member does.
    Bubble* LoseHold(int row, int column) {
        // The cell must hold a bubble, as there is no check for null here.
        Bubble* b = level().GetTile(row, column);
        b->IsBeingDestroyed = true;
        logic->DestroyBubbleFalling(b, true, 0);
        // Callers keep this pointer because the bubble may already have another row and column by
        // the time the call returns.
        return b;
    }
    // Order and repeats are kept, so a comparison with the result also checks how often a cell is
    // offered and in which turn.
    std::vector<std::pair<int, int>> CellsOf(const std::vector<LevelUtils::EmptyTileInfo>& slots) {
        std::vector<std::pair<int, int>> out;
        for (const auto& s : slots) out.emplace_back(s.Row, s.Column);
        return out;
    }
    // The first seed from 1 on whose first draw among `count` candidates is at least `from`.
    static uint64_t SeedPicking(size_t count, size_t from) {
        // Trying a seed uses up its first draw, so the accepted seed is set again at the end and
        // the code under test gets that same draw. `from` must be below `count`, or the loop has
        // no end. With 5 and 3 it stops at the first seed that draws index 3 or 4.
        uint64_t seed = 0;
        do engine::Random::Seed(++seed);
        while (engine::Random::Index(count) < from);
        engine::Random::Seed(seed);
        return seed;
    }
    // Worked out from the bubble's present row and column, which are those of the target once the
    // flight has begun.
    engine::Vec3 Centre(const Bubble* b) const { return CellCentre(b->Row, b->Column); }
};

// The shot at (1, 0) pops the three reds; the winged blue at (1, 1) then hangs on nothing.
constexpr const char* kWingedUnderReds = R"(
R R R G G
 . Bf . .
)";

// The whole path from a real shot: the reds pop, the blue loses its hold, the gate sends it, and
// its landing completes the turn.
TEST_F(Wings, ABubbleThatLosesItsHoldInATurnFliesWhenTheGateRunsAndHoldsTheTurnUntilItLands) {
    Build(kWingedUnderReds);
    EventLog events(rig);
    Bubble* winged = level().GetTile(1, 1);
    BlockerFlyingBubble* wings = WingsOf(*winged);
    Fire(ColorBubbleType::Red, 0, 0, 1, 0);
    // Zero stands for "not seen yet" in both counters.
    uint64_t flew = 0;
    uint64_t landed = 0;
    // The limit of 600 frames turns a turn that never settles into a failed expectation instead of
    // an endless loop.
    for (int i = 0; i < 600 && !testing_support::IsQuiet(rig, *logic); ++i) {
        rig.Step();
        // Both flags are read after the same step of the loop, so the difference between the two
        // frames is the exact length of the flight.
        if (!flew && wings->isFlyingToNewLocation) flew = rig.Frame();
        if (flew && !landed && !wings->isFlyingToNewLocation) landed = rig.Frame();
    }
    ASSERT_NE(flew, 0u);
    EXPECT_EQ(landed, flew + kFlightFrames);
    ASSERT_EQ(events.Frames("turn").size(), 1u);
    EXPECT_EQ(events.Frames("turn")[0], landed) << "the turn completes as it lands";
    EXPECT_TRUE(winged->GetGameObject()->ActiveInHierarchy()) << "it flew instead of falling";
    // The grid and the bubble must agree on the new cell, since later matches look bubbles up
    // through the grid.
    EXPECT_EQ(level().GetTile(winged->Row, winged->Column), winged);
    EXPECT_LT(engine::Distance(winged->GetGameObject()->Position(), Centre(winged)), 1e-3f);
    EXPECT_EQ(winged->score, 0) << "no drop score";
    EXPECT_EQ(rig.CountLogs("Flying bubble: Animation completed"), 1);
    EXPECT_EQ(wings->animator->Current(0)->clip, "Idle");
    ExpectTurnCompletedOnce(events);
}

TEST_F(Wings, DuringATurnTheWingsWaitForTheGateAndOutsideOneTheyFlyAtOnce) {
    Build(kWingedUnderReds);
    BlockerFlyingBubble* wings = WingsAt(1, 1);
    // Set by hand, without a shot, and before the hold is lost, because it is at that moment that
    // the wings choose between waiting and flying.
    logic->currentTurnActive = true;
    LoseHold(1, 1);
    // Compares the whole state, so it also shows that the wings are not flying yet.
    EXPECT_EQ(StateOf(*wings), (WingsState{.waiting = true}));
    EXPECT_EQ(wings->animator->Current(0)->clip, "Flying");
    // Waiting wings already play the flying clip but do not count as flying. If they did, the gate
    // would be held by the very wings it has to send.
    EXPECT_TRUE(BlockerFlyingBubble::IsAnyFlying() == false);
    // The turn check is the gate: it starts the waiting flights, which then hold the turn
    // themselves.
    logic->checkTurnCompletion();
    EXPECT_TRUE(StateOf(*wings).flying);
    EXPECT_TRUE(BlockerFlyingBubble::IsAnyFlying());

    Build(kWingedUnderReds);
    // Fetched again because the second Build lays out a new board, this time with no turn active.
    wings = WingsAt(1, 1);
    LoseHold(1, 1);
    EXPECT_TRUE(StateOf(*wings).flying) << "no turn to wait for";
    EXPECT_FALSE(StateOf(*wings).waiting);
}

// The expected lists come from walking the bubbles row by row and noting the empty neighbours of
// each. In the first picture R gives (1, 0), G gives (0, 2) and (1, 0), and B gives (0, 2) and (1,
// 2). In the second, the G at (1, 2) anchors row 1, so the winged bubble's own neighbours count
// too and row 2 comes into reach. A cell that touches several bubbles is listed several times,
// which makes it likelier to be drawn.
TEST_F(Wings, CandidateCellsComeOncePerNeighbourAroundTheLowestAnchoredRows) {
    const struct {
        const char* name;
        const char* picture;
        std::vector<std::pair<int, int>> cells;
    } cases[] = {
        // The winged bubble's own row does not count as anchored: only row 0 is searched.
        {"winged row skipped", "R G . B\n . Yf .\n", {{1, 0}, {0, 2}, {1, 0}, {0, 2}, {1, 2}}},
        {"down to the spare row",
         "R G . B\n . Yf G\n",
         {{1, 0}, {0, 2}, {1, 0}, {0, 2}, {0, 2}, {1, 0}, {2, 1}, {2, 2}, {0, 2}, {2, 2}, {2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.picture);
        BlockerFlyingBubble* wings = WingsAt(1, 1);
        const auto slots = wings->getApprochableEmptySlots(level());
        EXPECT_EQ(CellsOf(slots), c.cells);
        // The position stored with a slot has to match its cell, as the flight aims at the
        // position while the grid uses the row and column.
        for (const auto& s : slots) EXPECT_LT(engine::Distance(s.Position, CellCentre(s.Row, s.Column).XY()), 1e-4f);
    }
    // Only the eight rows above the lowest anchored one are searched.
    std::string tall = "R . R\n";
    // Rows 1 to 11 alternate between a full odd row and an even row with gaps. Row 0 has a gap as
    // well, at (0, 1), which would turn up among the slots if the search went all the way up.
    for (int r = 1; r < 12; ++r) tall += r % 2 ? " R Rf\n" : "R . .\n";
    Build(tall);
    const auto slots = WingsAt(1, 1)->getApprochableEmptySlots(level());
    ASSERT_FALSE(slots.empty());
    // The lowest anchored row is 11, eight rows up is row 3, and a neighbour can lie one row
    // higher, so row 2 is the highest that may appear.
    for (const auto& s : slots) EXPECT_GE(s.Row, 11 - 8 - 1) << s.Row << "," << s.Column;
}

TEST_F(Wings, OnABirdLevelTheyNeverTakeTheBirdsCellNorACellBelowHeightZero) {
    // The goal is set before Build, which makes the level with it.
    goal = std::make_shared<BirdEscapeGoal>();
    Build("R G . B\n . Yf R\n");
    engine::GameObject* birdObject = rig.World().CreateObject("Bird");
    Bird* bird = birdObject->AddComponent<Bird>();
    bird->row = 1;
    bird->column = 0;
    logic->GOBird = birdObject;
    // Rows 0 and 1 above height 0, row 2 below it.
    board.grid->SetPosition({0, 1.0f, 0});
    // The same layout gave eleven candidates without a bird. The three entries for (1, 0) go
    // because of the bird and the four in row 2 because of their height, which leaves (0, 2) four
    // times.
    const auto slots = WingsAt(1, 1)->getApprochableEmptySlots(level());
    EXPECT_EQ(CellsOf(slots), (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}, {0, 2}, {0, 2}}));
    for (const auto& s : slots) EXPECT_GE(s.Position.y, 0);
}

TEST_F(Wings, ATargetInTheFirstRowBelowTheGridMakesTheGridGrow) {
    // Losing its hold, Gf leaves (1, 1) free; the candidates are (1, 1) three times, then (2, 0)
    // and (2, 1) in the row below the counted ones.
    Build("G G G\n G Gf\n");
    ASSERT_EQ(level().Rows, 2);
    // Indices 0 to 2 are (1, 1), so a draw of 3 or 4 forces a target in row 2. The seed has to be
    // set before the hold is lost, as outside a turn the target is drawn at once.
    SeedPicking(5, 3);
    Bubble* winged = LoseHold(1, 1);
    // Guards the seed: with another number of candidates the same draw could pick a different
    // cell.
    ASSERT_EQ(rig.CountLogs("validSlots: 5"), 1);
    ASSERT_EQ(winged->Row, 2);
    EXPECT_EQ(level().Rows, 4) << "grown as for a landing shot";
    // No frame has passed yet, so the target cell is taken at the start of the flight and not on
    // landing. Another bubble can't settle there in the meantime.
    EXPECT_EQ(level().GetTile(2, winged->Column), winged) << "a cell queries read";
    rig.Step(kFlightFrames);
    EXPECT_FALSE(StateOf(*WingsOf(*winged)).flying);
    EXPECT_EQ(level().GetTile(2, winged->Column), winged);
}

TEST_F(Wings, AFlightLeavesAnotherBubbleInItsOldCell) {
    Build(kWingedUnderReds);
    logic->currentTurnActive = true;
    Bubble* winged = LoseHold(1, 1);
    // Another winged bubble settles in the freed cell before this one is sent.
    auto* lodger = board.factory->CreateBubbleWithColor(ColorBubbleType::Green)->GetComponent<Bubble>();
    // The grid entry and the bubble's own row and column are written together, as either one alone
    // would leave the board inconsistent.
    level().Tiles[1][1] = lodger;
    lodger->Row = 1;
    lodger->Column = 1;
    // Starting the flight must not clear (1, 1) blindly, or the lodger would vanish from the grid
    // while its object stays on the board.
    logic->checkTurnCompletion();
    ASSERT_TRUE(StateOf(*WingsOf(*winged)).flying);
    EXPECT_EQ(level().GetTile(1, 1), lodger);
}

TEST_F(Wings, WithNoCellToGoToTheBubbleGoesAtTheEndOfTheFrameAndOnlyThenTheTurnCompletes) {
    // The shot at (0, 3) clears the board but for the winged blue, which finds nowhere to fly.
    Build("R R R .\n Bf . .\n");
    EventLog events(rig);
    // Taken before the shot, since the bubble can no longer be found through its cell afterwards.
    Bubble* winged = level().GetTile(1, 0);
    Fire(ColorBubbleType::Red, 0, 2, 0, 3);
    turn_tests::Departures d({winged});
    Watch(d);
    // Candidates are neighbours of anchored bubbles, and once the reds are gone there are none.
    EXPECT_EQ(rig.CountLogs("validSlots: 0"), 1);
    ASSERT_NE(d.frames[0], 0u);
    ASSERT_EQ(events.Frames("turn").size(), 1u);
    // Completing any earlier would settle the level while a bubble was still on the board.
    EXPECT_EQ(events.Frames("turn")[0], d.frames[0]);
    EXPECT_EQ(winged->score, 0);
    EXPECT_TRUE(logic->gameHasEnded) << "the cleared board wins";
    EXPECT_TRUE(logic->levelInfo->Goals[0]->IsComplete(*logic->gameState));
    ExpectTurnCompletedOnce(events);
}

TEST_F(Wings, ARetargetKeepsTheFlightsEnd) {
    for (int retargets : {1, 2}) {
        SCOPED_TRACE(retargets);
        Build(kWingedUnderReds);
        Bubble* winged = level().GetTile(1, 1);
        // Read before the hold is lost. With no turn active the flight begins in this same frame.
        const uint64_t start = rig.Frame();
        LoseHold(1, 1);
        BlockerFlyingBubble* wings = WingsOf(*winged);
        for (int i = 0; i < retargets; ++i) {
            rig.Step(20);
            // The board scrolls under the flight.
            board.grid->SetPosition(board.grid->Position() + engine::Vec3{0, 0.4f, 0});
            // The notice is what makes the wings aim again. Moving the grid alone leaves the old
            // target in place.
            EventManager::RaiseEvent(EGameScrolledEvent{});
            EXPECT_EQ(wings->currentFinalPosition.Position, Centre(winged).XY());
        }
        // Stops one frame short of the end. After one retarget 20 frames have passed and 39 are
        // stepped; after two, 40 have passed and 19 are stepped. A retarget that started the 60
        // frames afresh would still be flying after the next step.
        rig.Step(static_cast<int>(start + kFlightFrames - 1 - rig.Frame()));
        EXPECT_TRUE(StateOf(*wings).flying);
        rig.Step();
        EXPECT_FALSE(StateOf(*wings).flying) << "landed when the first flight would have";
        EXPECT_LT(engine::Distance(winged->GetGameObject()->Position(), Centre(winged)), 1e-3f);
        EXPECT_EQ(rig.CountLogs("Flying bubble: Correcting position"), 0);
        // Log counts add up over the rounds, so the next one has to begin from zero.
        rig.ClearLogs();
    }
}

// On arrival the bubble's place is compared with the centre of its cell. An error is normally
// mended by a second flight, but on a timer level a pure height error is put right on the spot,
// with no correction logged.
TEST_F(Wings, ABubbleThatArrivesOffItsCellFliesAgainButOnATimerLevelOnlyAHeightIsSnapped) {
    const struct {
        const char* name;
        bool timer;
        float shaken;  // the bubbles it measures its target from, sideways, before it flies
        float moved;   // the board, mid-flight, with no scroll notice
        int corrections;
    } cases[] = {
        {"off sideways", false, 0.3f, 0, 1},
        {"off in height", false, 0, -0.3f, 1},
        {"off in height on a timer level", true, 0, -0.3f, 0},
        {"off sideways on a timer level", true, 0.3f, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.ClearLogs();
        goal = c.timer ? std::shared_ptr<LevelGoal>(std::make_shared<TimerGoal>()) : nullptr;
        Build(kWingedUnderReds);
        for (int col = 0; col < 5; ++col) {
            // Moves the bubbles but not the grid, so a target measured from them lies 0.3 beside
            // the true centre of the cell.
            engine::GameObject* o = level().GetTile(0, col)->GetGameObject();
            o->SetPosition(o->Position() + engine::Vec3{c.shaken, 0, 0});
        }
        Bubble* winged = level().GetTile(1, 1);
        const uint64_t start = rig.Frame();
        LoseHold(1, 1);
        BlockerFlyingBubble* wings = WingsOf(*winged);
        rig.Step(30);
        // No scroll notice is raised, so the flight goes on to its old target and arrives 0.3 off
        // in height.
        board.grid->SetPosition(board.grid->Position() + engine::Vec3{0, c.moved, 0});
        rig.Step(30);
        EXPECT_EQ(rig.CountLogs("Flying bubble: Correcting position"), c.corrections);
        // A correction takes the whole flight again.
        rig.Step(c.corrections * kFlightFrames);
        // One correction ends 120 frames after the start, none ends after 60.
        EXPECT_EQ(rig.Frame(), start + kFlightFrames * (1 + c.corrections));
        EXPECT_FALSE(StateOf(*wings).flying);
        EXPECT_LT(engine::Distance(winged->GetGameObject()->Position(), Centre(winged)), 1e-3f);
    }
}

TEST_F(Wings, OverlaysUsedAgainHoldNoGate) {
    Build(kWingedUnderReds);
    Bubble* winged = level().GetTile(1, 1);
    BlockerFlyingBubble* wings = WingsOf(*winged);
    LoseHold(1, 1);
    rig.Step(10);
    ASSERT_TRUE(BlockerFlyingBubble::IsAnyFlying());
    // Its bubble is blown up mid-flight: the wings go back with it.
    PooledObject::ReturnToPool(winged->GetGameObject());
    EXPECT_FALSE(BlockerFlyingBubble::IsAnyFlying());
    // The overlay object outlives its return to the pool, so the old pointer can still be used to
    // find that pool.
    ObjectPool* pool = wings->GetGameObject()->GetComponent<PooledObject>()->Pool.Get();
    // The checks below speak of reuse only if the pool hands out this very object again.
    ASSERT_EQ(pool->GetObject(), wings->GetGameObject());
    EXPECT_EQ(StateOf(*wings), WingsState{});
    EXPECT_FALSE(BlockerFlyingBubble::IsAnyFlying());
    // Ten of the 60 frames had passed, so a flight left running would end within these steps.
    rig.Step(kFlightFrames);
    EXPECT_EQ(rig.CountLogs("Flying bubble: Animation completed"), 0) << "the old flight never ends on the new use";
}

}  // namespace
