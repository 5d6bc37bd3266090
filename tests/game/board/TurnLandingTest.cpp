// A shot lands: the cell it settles in, the grid growing under it, the top line, and a shot
// that matches nothing.

#include <gtest/gtest.h>

#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

// Fires shots at small boards and checks where they settle and when their turn ends. Fire aims at
// the centre of a chosen cell and names the bubble that was hit, while the top-line test calls
// Shoot with its own path and no hit bubble. The tests then step frames and read the shot's cell,
// the grid and the event log.
class TurnLanding : public TurnFixture {};

// Flight end and expected cell are the same in these cases, because each flight ends at the centre
// of a free cell touching the hit bubble at (0, 1).
struct NearestCase {
    const char* name;
    int toRow, toColumn;  // where the flight ends
    int wantRow, wantColumn;
};

TEST_F(TurnLanding, TheNearestEmptyCellAroundTheHitBubbleWins) {
    const NearestCase cases[] = {
        {"below left", 1, 0, 1, 0},
        {"below right", 1, 1, 1, 1},
        {"beside", 0, 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(R"(
G B . .
 . . .
)");
        Bubble* shot = Fire(ColorBubbleType::Red, 0, 1, c.toRow, c.toColumn);
        Quiet();
        EXPECT_EQ(shot->Row, c.wantRow);
        EXPECT_EQ(shot->Column, c.wantColumn);
        EXPECT_EQ(level().GetTile(c.wantRow, c.wantColumn), shot);
    }
}

TEST_F(TurnLanding, AFullNeighbourhoodWidensTheSearchAndARowBelowTheLastGrowsTheGrid) {
    Build(R"(
G B G B
 B G B
)");
    ASSERT_EQ(level().Rows, 2);
    // The four cells around (0, 1) inside the grid are all taken, so the search must go on to (2,
    // 1), in a row the level doesn't count yet.
    Bubble* shot = Fire(ColorBubbleType::Red, 0, 1, 2, 1);
    Quiet();
    EXPECT_GE(level().Rows, 3) << "row 2 is counted now";
    EXPECT_EQ(shot->Row, 2);
    EXPECT_EQ(shot->Column, 1);
    EXPECT_EQ(level().GetTile(2, 1), shot);
    const engine::Vec3 centre = CellCentre(2, 1);
    EXPECT_NEAR(shot->GetGameObject()->Position().x, centre.x, 1e-4f);
    EXPECT_NEAR(shot->GetGameObject()->Position().y, centre.y, 1e-4f);
}

TEST_F(TurnLanding, AShotStoppingBetweenTwoTopCellsTakesTheRightHandOne) {
    Build(R"(
G . . G
 B . B
)");
    engine::GameObject* object = board.factory->CreateBubbleWithColor(ColorBubbleType::Red);
    auto* shot = object->GetComponent<Bubble>();
    // The midpoint is equally far from columns 1 and 2, so the tie rule alone decides, in favour
    // of column 2.
    const engine::Vec3 between = (CellCentre(0, 1) + CellCentre(0, 2)) * 0.5f;
    // With no touched bubble, Shoot reports the path as ending on the top line.
    Shoot(shot, {Launcher(), between}, {});
    rig.Step(static_cast<int>(std::ceil(0.2f * 60)));
    EXPECT_EQ(level().GetTile(0, 2), shot);
    EXPECT_TRUE(logic->didBubbleCollideWithTop);
    Quiet();
}

TEST_F(TurnLanding, AShotThatMatchesNothingParksAndCompletesItsTurnInTheFlightsFrame) {
    Build(R"(
G B G B
 . . .
)");
    EventLog events(rig);
    Bubble* shot = Fire(ColorBubbleType::Red, 0, 1, 1, 1);
    const int flight = FlightFrames(1, 1);
    EXPECT_TRUE(logic->currentTurnActive);
    rig.Step(flight);
    EXPECT_FALSE(logic->currentTurnActive);
    // No frame ran before the shot, so the frame number of the turn's end equals the flight's
    // length in frames.
    ASSERT_EQ(events.Frames("turn"), std::vector<uint64_t>{static_cast<uint64_t>(flight)});
    EXPECT_EQ(rig.CountLogs("No explosions turn complete"), 1);
    EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 0);
    EXPECT_EQ(shot->GetGameObject()->Parent(), board.grid);
    ASSERT_FALSE(SoundPlayer::Played().empty());
    EXPECT_EQ(SoundPlayer::Played().back().name, "BubblePopFail");
    EXPECT_EQ(launcher->NumBubblesLeft, 29);
    EXPECT_EQ(launcher->counts.turnsCompleted, 1);
    EXPECT_EQ(logic->turnNumber, 1);
    Quiet();
    EXPECT_EQ(Print(), "G B G B\n . R .\n");
}

}  // namespace
