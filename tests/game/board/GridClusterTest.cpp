/*
 * Checks how bubbles are grouped on the grid: the colour cluster around a bubble, and the islands
 * that no longer hang from the top row. A text picture becomes a HandBoard, one LevelUtils query
 * runs on it, and CellsOf turns the answer into (row, column) lists. Those are compared as lists,
 * so the order of the walk is part of what is fixed here, not only the members. A rig has to exist
 * before any board is built.
 */
#include "game/board/LevelUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/board/BlockerChameleonBubble.h"
#include "game/board/Bubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/Level.h"
#include "tests/game/board/GridCells.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::BoardPicture;
using testing_support::HandBoard;
using testing_support::PictureCell;
using testing_support::TestRig;

using grid_tests::Cells;
using grid_tests::CellsOf;

Cells Matches(const HandBoard& board, int row, int column) {
    return CellsOf(LevelUtils::GetMatches(*board.level, board.As<ColorBubble>(row, column)));
}

// ---- Colour clusters ----

TEST(GridMatches, TheGroupComesInDepthFirstPreOrder) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R R R R
         R . .
        R . . .
    )");
    // Breadth first would list (0, 2) before (1, 0): the left branch is walked to its end first.
    EXPECT_EQ(Matches(board, 0, 1), (Cells{{0, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 2}, {0, 3}}));
    // From the other end the walk climbs first. (1, 0) touches both (0, 0) and (0, 1), but the
    // upper left neighbour goes first, so (0, 1) is reached by way of (0, 0).
    EXPECT_EQ(Matches(board, 2, 0), (Cells{{2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}}));
}

TEST(GridMatches, CoversKeepTheColourAndChameleonsMatchTheirCurrentColour) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R Ri G
         C Yc
    )");
    auto* chameleon = board.As<BlockerChameleonBubble>(1, 0);
    ASSERT_NE(chameleon, nullptr);
    // Set by hand, so the test does not depend on the colour the chameleon was built with. The
    // later change to yellow moves it from one group to the other without touching the grid.
    chameleon->Type = ColorBubbleType::Red;
    EXPECT_EQ(Matches(board, 0, 0), (Cells{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(Matches(board, 1, 0), (Cells{{1, 0}, {0, 0}, {0, 1}}));
    chameleon->Type = ColorBubbleType::Yellow;
    EXPECT_EQ(Matches(board, 0, 0), (Cells{{0, 0}, {0, 1}}));
    EXPECT_EQ(Matches(board, 1, 0), (Cells{{1, 0}, {1, 1}}));
}

TEST(GridMatches, KindsWithoutColourBreakAGroup) {
    for (const char* between : {"Sb", "Sh", "Sd", "Sf", "St", "Sc", "I", "W", "K"}) {
        TestRig rig;
        // The row below is empty, so the middle cell is the only link between the two reds. If its
        // kind were matched or skipped over, both would appear in one group.
        HandBoard board = HandBoard::Build(std::string("R ") + between + " R\n . .");
        EXPECT_EQ(Matches(board, 0, 0), (Cells{{0, 0}})) << between;
        EXPECT_EQ(Matches(board, 0, 2), (Cells{{0, 2}})) << between;
    }
}

TEST(GridMatches, ABubbleWithNoSameColourNeighbourComesBackAlone) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R G R
         G B
    )");
    EXPECT_EQ(Matches(board, 0, 0), (Cells{{0, 0}}));
    EXPECT_EQ(Matches(board, 1, 1), (Cells{{1, 1}}));
    // The greens do join: (1, 0) sits half a cell to the right and touches (0, 1) above it. The
    // reds at (0, 0) and (0, 2) have a column between them.
    EXPECT_EQ(Matches(board, 0, 1), (Cells{{0, 1}, {1, 0}}));
    EXPECT_TRUE(LevelUtils::GetMatches(*board.level, nullptr).empty());
}

TEST(GridMatches, AShotNotYetStoredIsListedFromItsOwnCell) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R R .
         . .
    )");
    // The shot knows its landing cell before the grid does; no stored cell holds it yet.
    auto* shot = dynamic_cast<ColorBubble*>(HandBoard::MakeBubble(PictureCell::Parse("R")));
    // The walk starts from the bubble's own Row and Column, so they must be set before the query.
    // (1, 1) touches (0, 1), which leads on to (0, 0).
    shot->Row = 1;
    shot->Column = 1;
    EXPECT_EQ(CellsOf(LevelUtils::GetMatches(*board.level, shot)), (Cells{{1, 1}, {0, 1}, {0, 0}}));
}

TEST(GridMatches, EachQueryReadsTheBoardAsItIsNow) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R R R
         R G
    )");
    // A second board lives alongside the first, so anything remembered from one query would show
    // up in the other's answer.
    HandBoard other = HandBoard::Build("G G\n G");
    EXPECT_EQ(Matches(board, 0, 0), (Cells{{0, 0}, {0, 1}, {0, 2}, {1, 0}}));
    EXPECT_EQ(Matches(other, 0, 0), (Cells{{0, 0}, {0, 1}, {1, 0}}));
    // With (0, 1) gone and (1, 1) turned red, the way to (0, 2) now runs through the lower row,
    // which changes both the members and the order.
    board.level->Tiles[0][1].Reset();
    board.As<ColorBubble>(1, 1)->Type = ColorBubbleType::Red;
    EXPECT_EQ(Matches(board, 0, 0), (Cells{{0, 0}, {1, 0}, {1, 1}, {0, 2}}));
}

TEST(GridMatches, AOneColourBoardOf200RowsIsOneGroup) {
    TestRig rig;
    HandBoard board = HandBoard::Build(BoardPicture::Filled(200, 11, PictureCell::Parse("B")));
    // A depth first walk can go very deep here before it turns back, so the size also tests that
    // it does not run out of stack.
    const std::vector<ColorBubble*> group = LevelUtils::GetMatches(*board.level, board.As<ColorBubble>(199, 5));
    ASSERT_EQ(group.size(), 2100u);  // 100 rows of 11 and 100 of 10
    EXPECT_EQ(group.front(), board.At(199, 5));
    // A set as large as the list means no bubble is listed twice.
    EXPECT_EQ(std::set<ColorBubble*>(group.begin(), group.end()).size(), group.size());
}

// ---- Floating islands ----

TEST(GridIslands, AGroupHeldByAnyKindOfBubbleIsNotAnIsland) {
    for (const char* holder : {"I", "W", "K", "Sb", "C", "Gi"}) {
        TestRig rig;
        // The green at (2, 1) touches the top row's red only through the holder at (1, 0), so it
        // would float if that kind did not count as support.
        HandBoard board = HandBoard::Build(std::string("R . .\n ") + holder + " .\n. G .");
        EXPECT_TRUE(LevelUtils::FindFloatingIslands(*board.level).empty()) << holder;
    }
}

TEST(GridIslands, IslandsComeInScanOrderWithTheirBubblesInPopOrder) {
    struct Case {
        const char* name;
        const char* picture;
        std::vector<Cells> islands;
    };
    // The scan goes row by row, so (1, 3) opens its island before (3, 0). Within "one group", (3,
    // 2) is the last neighbour pushed from (2, 2) and comes off next, while (2, 3), pushed first,
    // waits until the end.
    const Case cases[] = {
        {"a pair", "R . . .\n . . .\n. G G .", {{{2, 1}, {2, 2}}}},
        {"bubbles without colour", "R . .\n . .\nI K .", {{{2, 0}, {2, 1}}}},
        // The stack pops the last pushed neighbour first.
        {"one group", "R . . . .\n . . . .\n. . G G .\n . G G .", {{{2, 2}, {3, 2}, {3, 1}, {2, 3}}}},
        {"two groups", "R . . . .\n . . . G\n. . . . G\n B . . .", {{{1, 3}, {2, 4}}, {{3, 0}}}},
        {"everything hangs", "R R R\n R R\nB . B", {}},
    };
    for (const Case& c : cases) {
        TestRig rig;
        HandBoard board = HandBoard::Build(c.picture);
        EXPECT_EQ(CellsOf(LevelUtils::FindFloatingIslands(*board.level)), c.islands) << c.name;
    }
}

TEST(GridIslands, ABubbleBelowTheCountedRowsIsScannedButNeverReached) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R . .
         R .
    )");
    Bubble* stray = HandBoard::MakeBubble(PictureCell::Parse("G"));
    stray->Row = 2;
    stray->Column = 0;
    // The grid has room below the two rows of the picture. (2, 0) touches the hanging bubble at
    // (1, 0), yet it is not held, because the walk from the top does not go past the counted rows.
    board.level->Tiles[2][0] = stray;
    // Row 1 does not see it below, so it stands alone.
    const auto islands = LevelUtils::FindFloatingIslands(*board.level);
    ASSERT_EQ(islands.size(), 1u);
    EXPECT_EQ(islands[0], (std::vector<Bubble*>{stray}));
}

}  // namespace
