/*
 * Checks the grid storage of Level on small boards: row widths, reads past the edges, the lowest
 * bubble and the number of rows in view. Most tests set up a TestRig, build a board from a text
 * picture, then ask the level one question. Storage can hold one row more than Rows counts, so
 * tests write straight into Tiles to reach states a picture cannot give. What separates the
 * methods is whether they stop at the counted rows or go through all storage. The visible row
 * tests also set GameScreen::baseOrthographicSize, which is shared and not put back here, so each
 * sets its own value before asking.
 */
#include "game/board/Level.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/Bubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/play/GameScreen.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::HandBoard;
using testing_support::TestRig;

// Reads Tiles itself and not Rows, so the spare row shows up in the result.
std::vector<size_t> RowSizes(const Level& level) {
    std::vector<size_t> sizes;
    for (const auto& row : level.Tiles) sizes.push_back(row.size());
    return sizes;
}

// ---- Shape ----

TEST(GridShape, ANewLevelHasRowsSizedByParityAndOneSpareRow) {
    // Three counted rows give four stored ones. Row 3 is odd but still gets 11 cells, because the
    // spare row takes Columns as its width and not oddWidth.
    Level level(3, 11);
    EXPECT_EQ(RowSizes(level), (std::vector<size_t>{11, 10, 11, 11}));
    EXPECT_EQ(level.Rows, 3);
    EXPECT_EQ(level.Columns, 11);
    EXPECT_EQ(level.evenWidth, 11);
    EXPECT_EQ(level.oddWidth, 10);
    EXPECT_FALSE(level.containsFlyingBubbles);
    EXPECT_EQ(level.ToString(), "OOOOOOOOOOO\nOOOOOOOOOO\nOOOOOOOOOOO\nOOOOOOOOOOO\n");
}

TEST(GridShape, TheFirstBottomRowCountsTheSpareRowTooAndLaterOnesAddOne) {
    Level level(3, 11);
    // Storage grows from 4 rows to 5 and Rows jumps from 3 to 5, so from here on the two agree and
    // no uncounted row is left. The next call moves both from 5 to 6.
    level.AddBottomRow();
    EXPECT_EQ(level.Rows, 5);
    EXPECT_EQ(RowSizes(level), (std::vector<size_t>{11, 10, 11, 11, 11}));
    level.AddBottomRow();
    EXPECT_EQ(level.Rows, 6);
    // Appended rows hold Columns cells whatever their parity.
    EXPECT_EQ(RowSizes(level), (std::vector<size_t>{11, 10, 11, 11, 11, 11}));
}

TEST(GridShape, ReadsOutsideTheCountedCellsAreEmptyAndNeverFail) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R R R R R R R R R R R
         R R R R R R R R R R
        R R R R R R R R R R R
    )");
    Level& level = *board.level;
    // The spare row exists in storage but is not counted.
    level.Tiles[3][0] = level.Tiles[0][0];

    // Cell (3, 0) holds a bubble by now and must still read as empty, which shows that Rows sets
    // the limit and not the size of Tiles. Column 10 is fine in rows 0 and 2 but not in row 1,
    // which has ten cells. The INT_MIN and INT_MAX cases need the range check to come before any
    // indexing.
    struct Case {
        int row, column;
        bool occupied;
    };
    const Case cases[] = {
        {0, 0, true},   {0, 10, true},       {1, 9, true},        {2, 10, true},     {1, 10, false},
        {3, 0, false},  {-1, 0, false},      {0, -1, false},      {0, 11, false},    {2, 11, false},
        {4, 0, false},  {1000, 3, false},    {INT_MIN, 0, false}, {0, INT_MIN, false},
        {INT_MAX, 0, false}, {0, INT_MAX, false}, {INT_MAX, INT_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level.GetTile(c.row, c.column) != nullptr, c.occupied) << "(" << c.row << ", " << c.column << ")";
}

// IsValidTile tests for negative values and for the width that parity gives, but not for the last
// row. On this board of three rows (500, 10) is valid, since 500 is even, while (3, 10) is not,
// since 3 is odd. A true answer therefore does not mean that Tiles can be indexed there.
TEST(GridShape, ValidTilesHaveNoLowerBound) {
    Level level(3, 11);
    struct Case {
        int row, column;
        bool valid;
    };
    const Case cases[] = {
        {0, 0, true},  {0, 10, true},  {1, 9, true},   {1, 10, false}, {3, 0, true},  {3, 9, true},
        {3, 10, false}, {500, 10, true}, {-1, 0, false}, {0, -1, false}, {0, 11, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level.IsValidTile(c.row, c.column), c.valid) << "(" << c.row << ", " << c.column << ")";
}

TEST(GridShape, TheLastCellOfAnAppendedOddRowIsNeverRead) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R R R
         R R
    )");
    Level& level = *board.level;
    level.AddBottomRow();  // rows 2 and 3 now count; row 3 is odd but holds 3 cells
    ASSERT_EQ(level.Tiles[3].size(), 3u);
    level.Tiles[3][2] = level.Tiles[0][0];
    // GetTile takes the width from parity: row 3 is odd, so with Columns at 3 only columns 0 and 1
    // are readable, although the row stores three cells.
    EXPECT_EQ(level.GetTile(3, 2), nullptr);
    level.Tiles[3][1] = level.Tiles[0][1];
    EXPECT_NE(level.GetTile(3, 1), nullptr);
}

TEST(GridShape, ToStringPrintsEveryStoredRow) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        . R .
         G .
    )");
    // X marks an occupied cell whatever its colour and O an empty one. The third line is the spare
    // row, which the picture does not have.
    EXPECT_EQ(board.level->ToString(), "OXO\nXO\nOOO\n");
}

// ---- Lowest bubble ----

TEST(GridGround, AnEmptyBoardHasNoGround) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        . . .
         . .
    )");
    EXPECT_EQ(board.level->GetGroundBubble(), nullptr);
    // An empty board answers -1, so a caller has to test for it before using the result as a row
    // index.
    EXPECT_EQ(board.level->GetGround(), -1);
}

TEST(GridGround, TheLeftmostBubbleOfTheLowestRowWins) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        . . R
         . .
        . G B
         . .
    )");
    // Row 3 is counted but empty, so the search goes on to row 2. There G in column 1 comes before
    // B in column 2, and the bubble in row 0 is not reached.
    EXPECT_EQ(board.level->GetGroundBubble(), board.At(2, 1));
    EXPECT_EQ(board.level->GetGround(), 2);
}

// Only wings already on their way are skipped: waiting wings still hang in their cell.
TEST(GridGround, AWingedBubbleInFlightIsSkipped) {
    struct Case {
        const char* name;
        const char* picture;
        bool inFlight;
        int ground;
        int groundColumn;
    };
    // In the first case row 1 holds nothing but the flying bubble, so the ground moves up to row 0
    // and its leftmost cell. In the third, row 1 stays the ground because B is there, but the
    // answer moves from column 0 to column 1.
    const Case cases[] = {
        {"alone, in flight", "R R R\n . Gf", true, 0, 0},
        {"alone, waiting", "R R R\n . Gf", false, 1, 1},
        {"beside a plain bubble, in flight", "R R R\n Gf B", true, 1, 1},
        {"left of a plain bubble, waiting", "R R R\n Gf B", false, 1, 0},
    };
    for (const Case& c : cases) {
        TestRig rig;
        HandBoard board = HandBoard::Build(c.picture);
        // The flag is set by hand and the bubble stays in its cell, so the flag alone decides
        // whether the scan skips it. The rig is new for each case, so the search finds the wings
        // of this board.
        for (auto* wings : rig.World().FindObjectsOfType<BlockerFlyingBubble>())
            wings->isFlyingToNewLocation = c.inFlight;
        EXPECT_EQ(board.level->GetGround(), c.ground) << c.name;
        EXPECT_EQ(board.level->GetGroundBubble(), board.At(c.ground, c.groundColumn)) << c.name;
    }
}

TEST(GridGround, RowsBelowTheCountedOnesAreScannedToo) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R . .
         . .
    )");
    // A winged bubble can be written into the spare row; the ground scan walks all storage.
    Bubble* stray = HandBoard::MakeBubble(testing_support::PictureCell::Parse("B"));
    stray->Row = 2;
    stray->Column = 1;
    board.level->Tiles[2][1] = stray;
    // Two rows are counted, so row 2 is the spare one. GetTile stops at the counted rows, so a
    // ground row is not always one that GetTile can read.
    EXPECT_EQ(board.level->GetGround(), 2);
}

// ---- Rows in view ----

TEST(GridVisibleRows, ARowCountsOnceWhenAnyOfItsBubblesIsInView) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R R R
         . G
        . . B
         Y .
        P . .
    )");
    auto* logic = rig.World().CreateObject("GameLogic")->AddComponent<GameLogic>();
    logic->layoutInfo = board.layout;
    for (auto& row : board.level->Tiles)
        for (auto& tile : row)
            if (tile) tile->gameLogic = logic;
    // Lower edges lie at -rowHeight * r - h; the view top between rows 1 and 2 shows rows 2 to 4.
    const float rowHeight = 0.464f;
    const float h = board.layout.TileHeight;
    // The view top is -0.696 - h. The lower edge of row 1, at -0.464 - h, lies above it, and that
    // of row 2, at -0.928 - h, lies below it, so rows 2, 3 and 4 are in view.
    GameScreen::baseOrthographicSize = -rowHeight * 1.5f - h;
    EXPECT_EQ(board.level->getVisibleRowCount(), 3);

    // Move one bubble of row 1 into view: row 1 counts, once.
    board.At(1, 1)->GetGameObject()->SetPosition({0, -10, 0});
    EXPECT_EQ(board.level->getVisibleRowCount(), 4);

    // A top of -100 is below even the bubble just moved to -10, so no row is left. A top of 100
    // brings in all five counted rows.
    GameScreen::baseOrthographicSize = -100;
    EXPECT_EQ(board.level->getVisibleRowCount(), 0);
    GameScreen::baseOrthographicSize = 100;
    EXPECT_EQ(board.level->getVisibleRowCount(), 5);
}

TEST(GridVisibleRows, BubblesBelowTheCountedRowsAreNotCounted) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R . .
         . .
    )");
    auto* logic = rig.World().CreateObject("GameLogic")->AddComponent<GameLogic>();
    logic->layoutInfo = board.layout;
    Bubble* stray = HandBoard::MakeBubble(testing_support::PictureCell::Parse("B"));
    stray->gameLogic = logic;
    board.level->Tiles[2][0] = stray;
    board.At(0, 0)->gameLogic = logic;
    GameScreen::baseOrthographicSize = 100;
    // With the view top at 100 visibility cannot be what leaves the stray out: the count ends at
    // Rows, unlike the ground scan, which goes on into the spare row.
    EXPECT_EQ(board.level->getVisibleRowCount(), 1);
}

}  // namespace
