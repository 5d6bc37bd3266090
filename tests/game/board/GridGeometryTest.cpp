/*
 * Checks the geometry of the grid: where a cell lies, which column a point belongs to, and which
 * empty cells around a landing spot a shot may take. Layouts and a top line go into LevelUtils and
 * come back as positions or cells. Cell centres are compared bit for bit where the float steps
 * matter, and with a small tolerance elsewhere. The landing tests take their expected places from
 * the same centre function that the rounding tests fix, so a failure there should be looked at
 * first.
 */
#include "game/board/LevelUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/board/Bubble.h"
#include "game/board/Level.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::HandBoard;
using testing_support::LayoutFor;
using testing_support::TestRig;

using Cell = std::pair<int, int>;

// With tiles of size 1 and 11 columns, the centres of an even row fall on the whole numbers from
// -5 to 5, which keeps the expected values easy to work out by hand.
ScreenLayoutInfo UnitLayout(int columns) {
    ScreenLayoutInfo layout;
    layout.TileWidth = 1;
    layout.TileHeight = 1;
    layout.TotalWidth = static_cast<float>(columns);
    return layout;
}

// ---- Rounding ----

TEST(GridRounding, RowHeightIsRoundedToThreeDecimalsWithHalvesToEven) {
    struct Case {
        float h, a, expected;
    };
    // The height is the other leg of a right triangle, sqrt(h * h - a * a): 1 and 0.5 give 0.8660,
    // rounded to 0.866. The halves are binary fractions, so 62.5 and 187.5 are exact ties and
    // really test the tie rule.
    const Case cases[] = {
        {1.0f, 0.5f, 0.866f},
        {0.536f, 0.268f, 0.464f},
        {0.0625f, 0.0f, 0.062f},           // 62.5 thousandths: down to the even digit
        {0.1875f, 0.0f, 0.188f},           // 187.5: up to the even digit
        {0.078125f, 0.046875f, 0.062f},    // a 3-4-5 triangle giving 62.5 exactly
    };
    for (const Case& c : cases) EXPECT_EQ(LevelUtils::getHeightOffset(c.h, c.a), c.expected) << c.h << ", " << c.a;
}

// Each value below is what the float steps give in the written order; other orders (or a fused
// multiply-add) land an ulp or more away, e.g. 2.87199998 instead of 2.87200022 for row 0.
TEST(GridRounding, CellCentresAreFloatStepsInTheWrittenOrder) {
    TestRig rig;
    const ScreenLayoutInfo layout = LayoutFor(12, 11);
    engine::GameObject* topLine = rig.World().CreateObject("TopLine");
    topLine->SetPosition({0, 3.25f, 0});

    struct Case {
        int row, column;
        float x, worldY, localY;
    };
    // The hexadecimal values name exact floats. In round numbers, row 0 has 3.25 - 0.11 - 0.268 =
    // 2.872 in the world and -0.268 locally; row 5 lies five heights of 0.464 lower, at -2.588
    // locally.
    const Case cases[] = {
        {0, 1, -0x1.126e98p+1f, 0x1.6f9db4p+1f, -0x1.126e98p-2f},
        {0, 5, 0.0f, 0x1.6f9db4p+1f, -0x1.126e98p-2f},
        {0, 7, 0x1.126e98p+0f, 0x1.6f9db4p+1f, -0x1.126e98p-2f},
        {5, 1, -0x1.e04188p+0f, 0x1.1a9fc4p-1f, -0x1.4b4394p+1f},
        {5, 5, 0x1.126eap-2f, 0x1.1a9fc4p-1f, -0x1.4b4394p+1f},
    };
    for (const Case& c : cases) {
        const engine::Vec3 world = LevelUtils::getGamePositionFromGridPosition(c.row, c.column, layout, topLine);
        const engine::Vec3 local = LevelUtils::getBubbleGridPosition(c.row, c.column, layout);
        // EXPECT_EQ is deliberate: EXPECT_FLOAT_EQ would accept a few ulps and hide a changed
        // order of steps.
        EXPECT_EQ(world.x, c.x) << c.row << "," << c.column;
        EXPECT_EQ(world.y, c.worldY) << c.row << "," << c.column;
        EXPECT_EQ(world.z, 0.0f);
        EXPECT_EQ(local.x, c.x) << c.row << "," << c.column;
        EXPECT_EQ(local.y, c.localY) << c.row << "," << c.column;
        EXPECT_EQ(local.z, 0.0f);
    }
}

TEST(GridRounding, RowZeroHangsAFixedGapPlusHalfATileBelowTheTopLine) {
    TestRig rig;
    const ScreenLayoutInfo layout = UnitLayout(11);
    engine::GameObject* topLine = rig.World().CreateObject("TopLine");
    topLine->SetPosition({4, 2, 0});  // the line's x plays no part
    const engine::Vec3 row0 = LevelUtils::getGamePositionFromGridPosition(0, 0, layout, topLine);
    // The gap is 0.11 and half a tile 0.5, so the first row's centre lies at 1.39.
    EXPECT_NEAR(row0.y, 2 - 0.11 - 0.5, 1e-6);
    EXPECT_EQ(row0.x, -5.0f);
    const engine::Vec3 odd = LevelUtils::getGamePositionFromGridPosition(1, 0, layout, topLine);
    EXPECT_NEAR(row0.y - odd.y, 0.866, 1e-6);
    EXPECT_EQ(odd.x, -4.5f);  // half a cell to the right
    // Column 10 mirrors column 0 at -5, so an even row is centred on x = 0 even though the line
    // itself stands at 4.
    EXPECT_EQ(LevelUtils::getGamePositionFromGridPosition(0, 10, layout, topLine).x, 5.0f);
}

TEST(GridRounding, ThePointUnderAColumnRoundsHalvesToEvenAndClampsToTheGrid) {
    TestRig rig;
    const ScreenLayoutInfo layout = UnitLayout(11);
    engine::GameObject* topLine = rig.World().CreateObject("TopLine");
    topLine->SetPosition({0, 1, 0});
    struct Case {
        float x;
        int column;
    };
    // Column = round(x + 5): cell centres lie at whole numbers from -5 to 5.
    const Case cases[] = {
        {-4.5f, 0}, {-3.5f, 2}, {-2.5f, 2}, {-1.5f, 4}, {-2.4f, 3}, {0.49f, 5},
        {-100.0f, 0}, {-5.6f, 0}, {5.4f, 10}, {5.6f, 10}, {1e30f, 10}, {-1e30f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // -4.5 gives 0.5 and column 0, -3.5 gives 1.5 and column 2, -2.5 gives 2.5 and again column 2.
    // The huge values and NaN have to be caught before the conversion to int, which is undefined
    // for them in C++.
    for (const Case& c : cases) {
        // The height of 7 is above the line and has no effect: the answer is always in row 0.
        const auto info = LevelUtils::getEmptyTileInfoFromGamePosition({c.x, 7, 0}, layout, topLine);
        EXPECT_EQ(info.Row, 0) << c.x;
        EXPECT_EQ(info.Column, c.column) << c.x;
        // The position returned is the centre of the chosen cell, not the point that was asked
        // about.
        EXPECT_EQ(info.Position, LevelUtils::getGamePositionFromGridPosition(0, c.column, layout, topLine).XY()) << c.x;
    }
    // The last column comes from the total width over the tile width.
    const ScreenLayoutInfo game = LayoutFor(5, 11);
    EXPECT_EQ(LevelUtils::getEmptyTileInfoFromGamePosition({40, 0, 0}, game, topLine).Column, 10);
    ScreenLayoutInfo flat = game;
    flat.TileWidth = 0;  // never measured: no division by zero
    EXPECT_EQ(LevelUtils::getEmptyTileInfoFromGamePosition({2, 0, 0}, flat, topLine).Column, 0);
}

// ---- Landing candidates ----

struct Candidate {
    Cell cell;
    engine::Vec2 position;
};

void ExpectCandidates(const std::vector<LevelUtils::EmptyTileInfo>& got, const std::vector<Candidate>& expected,
                      const char* what) {
    // Stops this helper before the loop could index past the shorter list.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        // Compared by index, so the order in which candidates are offered is fixed along with the
        // cells.
        EXPECT_EQ(Cell(got[i].Row, got[i].Column), expected[i].cell) << what << " #" << i;
        EXPECT_NEAR(got[i].Position.x, expected[i].position.x, 1e-5) << what << " #" << i;
        EXPECT_NEAR(got[i].Position.y, expected[i].position.y, 1e-5) << what << " #" << i;
    }
}

constexpr float kHalf = 0.268f;   // half the game's tile
// Follows from the tile: sqrt(0.536 * 0.536 - 0.268 * 0.268) is about 0.4642, rounded to three
// decimals.
constexpr float kRow = 0.464f;    // its row height

// One bubble in a 2 x 3 grid: every other cell, and every cell below, is free.
class GridLanding : public ::testing::Test {
protected:
    engine::Vec2 Centre(int r, int c) const {
        return LevelUtils::getGamePositionFromGridPosition(r, c, board.layout, board.topLine).XY();
    }
    std::vector<LevelUtils::EmptyTileInfo> Around(int r, int c) const {
        return LevelUtils::GetEmptyNeighboursRelative(*board.level, r, c, board.layout);
    }

    TestRig rig;
    HandBoard board = HandBoard::Build(R"(
        . . .
         R .
    )");
};

TEST_F(GridLanding, AnOccupiedCellMeasuresFromWhereItsBubbleIsNow) {
    // The bubble is moved far from its cell, so offsets taken from the cell's centre instead of
    // the bubble would miss by whole units.
    board.At(1, 0)->GetGameObject()->SetPosition({10, 20, 0});  // shaken off its centre
    // The order is upper left, upper right, left, right, lower left, lower right. The left
    // neighbour would be (1, -1), outside the grid, and is missing here.
    ExpectCandidates(Around(1, 0),
                     {
                         {{0, 0}, {10 - kHalf, 20 + kRow}},
                         {{0, 1}, {10 + kHalf, 20 + kRow}},
                         {{1, 1}, {10 + 2 * kHalf, 20}},
                         {{2, 0}, {10 - kHalf, 20 - kRow}},  // below the last row
                         {{2, 1}, {10 + kHalf, 20 - kRow}},
                     },
                     "occupied base");
}

TEST_F(GridLanding, AnEmptyCellListsItselfFirst) {
    const engine::Vec2 p = Centre(0, 1);
    // The cell itself comes first, then its neighbours in the usual order. Nothing lies above row
    // 0, and only the lower right is free below.
    ExpectCandidates(Around(0, 1),
                     {
                         {{0, 1}, p},
                         {{0, 0}, {p.x - 2 * kHalf, p.y}},
                         {{0, 2}, {p.x + 2 * kHalf, p.y}},
                         {{1, 1}, {p.x + kHalf, p.y - kRow}},  // (1, 0) is taken
                     },
                     "empty base");
    // Cells below the counted rows are places to settle too, however far down.
    const auto below = Around(7, 1);
    ASSERT_FALSE(below.empty());
    EXPECT_EQ(Cell(below[0].Row, below[0].Column), Cell(7, 1));
    // The cell itself and five neighbours: (6, 1), (6, 2), (7, 0), (8, 1) and (8, 2).
    EXPECT_EQ(below.size(), 6u);  // (7, 2) is past the odd row
}

TEST_F(GridLanding, ACellOutsideTheGridIsNeverACandidateButStillMeasuresFromItsPlace) {
    struct Case {
        const char* name;
        Cell base;
        std::vector<Candidate> expected;
    };
    // Offsets from the world origin would put these far from their cells.
    const Case cases[] = {
        {"above the top row", {-1, 1}, {{{0, 1}, Centre(0, 1)}, {{0, 2}, Centre(0, 2)}}},
        {"past the end of an odd row",
         {1, 2},
         {{{0, 2}, Centre(0, 2)}, {{1, 1}, Centre(1, 1)}, {{2, 2}, Centre(2, 2)}}},
        {"left of the grid", {0, -1}, {{{0, 0}, Centre(0, 0)}}},
    };
    // Row -1 has to count as an odd row for (0, 1) and (0, 2) to lie below its column 1. In C++ -1
    // % 2 is -1, so a test for a remainder of 1 would pick the even row's neighbours.
    for (const Case& c : cases) ExpectCandidates(Around(c.base.first, c.base.second), c.expected, c.name);
}

TEST(GridRelativePosition, OffsetsAroundAPointAndTheCellsOwnCentre) {
    TestRig rig;
    const ScreenLayoutInfo layout = UnitLayout(11);
    engine::GameObject* topLine = rig.World().CreateObject("TopLine");
    topLine->SetPosition({0, 3, 0});
    // The point lies far from the place of cell (2, 3), so the results show which of the two each
    // direction starts from.
    const LevelUtils::EmptyTileInfo at{2, 3, {10, 20}};
    using P = LevelUtils::RelativePostion;
    struct Case {
        P direction;
        engine::Vec2 expected;
    };
    // Sideways steps are a whole tile; diagonal ones are half a tile across and one row height of
    // 0.866 up or down. A value that is no direction gives the origin.
    const Case cases[] = {
        {P::topLeft, {9.5f, 20.866f}},    {P::topRight, {10.5f, 20.866f}},   {P::left, {9, 20}},
        {P::right, {11, 20}},             {P::bottomLeft, {9.5f, 19.134f}}, {P::bottomRight, {10.5f, 19.134f}},
        // The centre ignores the point and names the cell's own place.
        {P::center, LevelUtils::getGamePositionFromGridPosition(2, 3, layout, topLine).XY()},
        {static_cast<P>(7), {0, 0}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = LevelUtils::CalculateRelativePosition(at, c.direction, layout, topLine);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5) << static_cast<int>(c.direction);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5) << static_cast<int>(c.direction);
    }
}

}  // namespace
