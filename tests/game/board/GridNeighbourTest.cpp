/*
 * Checks how LevelUtils finds the bubbles around a cell on a grid whose odd rows sit half a cell
 * to the right and hold one cell less. Three ways of asking for neighbours must give the same
 * cells in the same order. Rings are first compared with short lists written out by hand, which
 * fix the order, and then with a breadth-first search that shares no code with the game, which
 * fixes the content up to radius 19. CellsOf turns bubbles into row and column pairs so that
 * results can be compared with plain lists.
 */
#include "game/board/LevelUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/board/Bubble.h"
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

using grid_tests::Cell;
using grid_tests::Cells;
using grid_tests::CellsOf;

// Every counted cell is filled, so a cell absent from a result is off the board and not merely
// empty.
HandBoard FullBoard(int rows, int columns) {
    return HandBoard::Build(BoardPicture::Filled(rows, columns, PictureCell::Parse("R")));
}

// ---- Neighbours ----

TEST(GridNeighbours, SixCellsInAFixedOrderForBothParitiesAndAtTheEdges) {
    TestRig rig;
    HandBoard board = FullBoard(6, 5);  // rows 0..5; odd rows hold 4 cells
    struct Case {
        Cell cell;
        Cells neighbours;
    };
    // The order is the row above from left to right, then left and right in the same row, then the
    // row below from left to right. The diagonals use columns c - 1 and c from an even row, c and
    // c + 1 from an odd one. Cell (1, 3) ends its row, so it loses only its right neighbour, while
    // (0, 4) also loses the down-right one, as row 1 has no column 4.
    const Case cases[] = {
        {{2, 2}, {{1, 1}, {1, 2}, {2, 1}, {2, 3}, {3, 1}, {3, 2}}},  // even: up-left is column - 1
        {{3, 2}, {{2, 2}, {2, 3}, {3, 1}, {3, 3}, {4, 2}, {4, 3}}},  // odd: shifted right by half a cell
        {{0, 0}, {{0, 1}, {1, 0}}},
        {{0, 4}, {{0, 3}, {1, 3}}},
        {{1, 0}, {{0, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}}},
        {{1, 3}, {{0, 3}, {0, 4}, {1, 2}, {2, 3}, {2, 4}}},
        {{2, 0}, {{1, 0}, {2, 1}, {3, 0}}},
        {{5, 2}, {{4, 2}, {4, 3}, {5, 1}, {5, 3}}},  // the spare row below is not read
    };
    for (const Case& c : cases) {
        const auto [row, column] = c.cell;
        Bubble* bubble = board.At(row, column);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(CellsOf(LevelUtils::GetNeighbours(*board.level, bubble)), c.neighbours) << row << "," << column;
        // This form takes a row and column in place of a bubble, so it can also be asked about a
        // cell that holds none.
        EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursPosition(*board.level, row, column)), c.neighbours)
            << row << "," << column;
        EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursEnumerable(*board.level, bubble)), c.neighbours)
            << row << "," << column;
    }
}

// The first cell asked about, (1, 1), is itself empty: the position form needs no bubble there. Of
// its six neighbours four are occupied, and they keep their relative order.
TEST(GridNeighbours, EmptyCellsAreLeftOutAndTheOrderKept) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        . R . .
         R . G
        B . Y .
    )");
    // (0, 2) and (2, 1) are empty.
    EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursPosition(*board.level, 1, 1)), (Cells{{0, 1}, {1, 0}, {1, 2}, {2, 2}}));
    // Around (1, 0) the candidates are (0, 0), (0, 1), (1, 1), (2, 0) and (2, 1), of which only R
    // at (0, 1) and B at (2, 0) are occupied.
    EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursEnumerable(*board.level, board.At(1, 0))), (Cells{{0, 1}, {2, 0}}));
    EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursPosition(*board.level, 0, 3)), (Cells{{1, 2}}));
}

TEST(GridNeighbours, TheBubblesOwnRowAndColumnAreAsked) {
    TestRig rig;
    HandBoard board = FullBoard(4, 4);
    // A shot that has not been stored yet still knows the cell it is about to take.
    Bubble* shot = HandBoard::MakeBubble(PictureCell::Parse("G"));
    shot->Row = 3;
    shot->Column = 0;
    // The cell (3, 0) still holds a bubble of the board, and the shot is in no cell at all, so the
    // answer can come only from the shot's Row and Column. Row 3 is the last counted row and
    // column 0 the first, which leaves three neighbours.
    EXPECT_EQ(CellsOf(LevelUtils::GetNeighbours(*board.level, shot)), (Cells{{2, 0}, {2, 1}, {3, 1}}));
    EXPECT_TRUE(LevelUtils::GetNeighbours(*board.level, nullptr).empty());
    EXPECT_TRUE(CellsOf(LevelUtils::GetNeighboursEnumerable(*board.level, nullptr)).empty());
}

// ---- Rings ----

TEST(GridRing, RadiusZeroIsTheBubbleItself) {
    TestRig rig;
    HandBoard board = FullBoard(3, 3);
    EXPECT_EQ(LevelUtils::GetRing(*board.level, board.At(1, 1), 0), (std::vector<Bubble*>{board.At(1, 1)}));
}

// The cells are those of GetNeighbours but the order is not: here the row below comes before the
// two sides, there it comes after them. Code that depends on the order cannot swap one for the
// other.
TEST(GridRing, RadiusOneWalksAboveAndBelowBeforeTheSides) {
    TestRig rig;
    HandBoard board = FullBoard(6, 6);
    EXPECT_EQ(CellsOf(LevelUtils::GetRing(*board.level, board.At(2, 2), 1)),
              (Cells{{1, 1}, {1, 2}, {3, 1}, {3, 2}, {2, 1}, {2, 3}}));
    EXPECT_EQ(CellsOf(LevelUtils::GetRing(*board.level, board.At(3, 2), 1)),
              (Cells{{2, 2}, {2, 3}, {4, 2}, {4, 3}, {3, 1}, {3, 3}}));
}

// A full ring of radius 2 has 6 * 2 = 12 cells. Around (4, 3), the rows one step away span columns
// 1 to 4 and give their two ends; the rows two steps away span 2 to 4 and give their ends first,
// then the middle, column 3. Around the odd row 3 the nearer rows shift to columns 2 to 5, while
// the farther rows keep 2 to 4.
TEST(GridRing, RadiusTwoOrder) {
    TestRig rig;
    HandBoard board = FullBoard(8, 8);
    // Corners of each step first, then the far rows' middles (below before above), then the sides.
    EXPECT_EQ(CellsOf(LevelUtils::GetRing(*board.level, board.At(4, 3), 2)),
              (Cells{{3, 1}, {3, 4}, {5, 1}, {5, 4}, {2, 2}, {2, 4}, {6, 2}, {6, 4}, {6, 3}, {2, 3}, {4, 1}, {4, 5}}));
    EXPECT_EQ(CellsOf(LevelUtils::GetRing(*board.level, board.At(3, 3), 2)),
              (Cells{{2, 2}, {2, 5}, {4, 2}, {4, 5}, {1, 2}, {1, 4}, {5, 2}, {5, 4}, {5, 3}, {1, 3}, {3, 1}, {3, 5}}));
}

// Hex distance over every cell of the board, written out apart from the game's neighbour rule.
std::map<Cell, int> Distances(int rows, int columns, Cell from) {
    auto around = [](int r, int c) {
        return r % 2 == 0 ? Cells{{r - 1, c - 1}, {r - 1, c}, {r, c - 1}, {r, c + 1}, {r + 1, c - 1}, {r + 1, c}}
                          : Cells{{r - 1, c}, {r - 1, c + 1}, {r, c - 1}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}};
    };
    std::map<Cell, int> distance{{from, 0}};
    std::deque<Cell> queue{from};
    while (!queue.empty()) {
        const Cell cell = queue.front();
        queue.pop_front();
        for (const Cell& n : around(cell.first, cell.second)) {
            // The row is checked for being negative before its parity is taken. With 11 columns an
            // odd row ends at column 9, so (1, 10) is dropped here.
            if (n.first < 0 || n.first >= rows || n.second < 0 || n.second >= columns - (n.first % 2)) continue;
            if (distance.count(n)) continue;
            distance[n] = distance[cell] + 1;
            queue.push_back(n);
        }
    }
    return distance;
}

TEST(GridRing, EachRingIsExactlyTheCellsAtThatHexDistance) {
    struct Case {
        int rows, columns;
        Cell centre;
    };
    // Open board around an even and an odd row, and the corners of a narrow board.
    const Case cases[] = {
        {44, 44, {21, 21}}, {44, 44, {22, 21}}, {30, 11, {0, 0}}, {30, 11, {1, 9}}, {30, 11, {16, 10}},
    };
    // On the board of 44 by 44, radius 19 around row 21 reaches rows 2 to 40, so the rings stay
    // whole, up to 6 * 19 = 114 cells. The board with 11 columns cuts the rings off at its sides
    // and tests the clipping.
    for (const Case& c : cases) {
        TestRig rig;
        HandBoard board = FullBoard(c.rows, c.columns);
        const std::map<Cell, int> distance = Distances(c.rows, c.columns, c.centre);
        Bubble* centre = board.At(c.centre.first, c.centre.second);
        for (int radius = 0; radius <= 19; ++radius) {
            const Cells ring = CellsOf(LevelUtils::GetRing(*board.level, centre, radius));
            std::set<Cell> expected;
            for (const auto& [cell, d] : distance)
                if (d == radius) expected.insert(cell);
            // Comparing as sets leaves the order out, which the tests above pin down for small
            // radii. A set also swallows repeats, hence the separate check on the size.
            EXPECT_EQ(std::set<Cell>(ring.begin(), ring.end()), expected)
                << "centre " << c.centre.first << "," << c.centre.second << " radius " << radius;
            EXPECT_EQ(ring.size(), expected.size()) << "a cell listed twice, radius " << radius;
        }
    }
}

TEST(GridRing, EmptyCellsOnTheRingAreLeftOut) {
    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        R . R
         R .
        G R .
    )");
    // The walk meets (0, 0), (0, 1), (2, 0), (2, 1) and (1, 1); of these (0, 1) and (1, 1) are
    // empty. A null centre gives an empty list, not a failure.
    EXPECT_EQ(CellsOf(LevelUtils::GetRing(*board.level, board.At(1, 0), 1)), (Cells{{0, 0}, {2, 0}, {2, 1}}));
    EXPECT_TRUE(LevelUtils::GetRing(*board.level, nullptr, 1).empty());
}

}  // namespace
