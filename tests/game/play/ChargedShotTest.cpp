// The charged shot's blast on a board with the real turn resolver: the 18 cells of its pattern,
// clipped at the board's edges, and each bubble's push outward and back before it goes.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "game/play/ChargedShot.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::TurnFixture;
using Cells = std::vector<std::pair<int, int>>;

// Each row repeats the five colours R G B Y P. Even rows hold eleven bubbles and odd rows ten, set
// half a cell to the right, so column 10 exists in rows 0, 2 and 4 only.
constexpr const char* kFull = R"(
R G B Y P R G B Y P R
 G B Y P R G B Y P R
B Y P R G B Y P R G B
 Y P R G B Y P R G B
P R G B Y P R G B Y P
)";

class ChargedShotBlast : public TurnFixture {
protected:
    // A charged shot standing in cell (row, column) of the board.
    Bubble* ShotAt(int row, int column) {
        // The cell is only written into the bubble's own Row and Column. Nothing here places the
        // shot in the level's grid.
        engine::GameObject* object = board.factory->CreateBubbleWithColor(ColorBubbleType::Red);
        object->AddComponent<ChargedShot>();
        auto* shot = object->GetComponent<Bubble>();
        shot->gameLogic = logic;
        shot->Row = row;
        shot->Column = column;
        return shot;
    }
    // Leaves the shot out by pointer, not by cell, so a listed bubble standing in the shot's own
    // cell would still appear and fail the comparison.
    static Cells CellsOf(const std::vector<Bubble*>& list, const Bubble* shot) {
        Cells out;
        for (const Bubble* b : list)
            if (b != shot) out.emplace_back(b->Row, b->Column);
        return out;
    }
};

TEST_F(ChargedShotBlast, ThePatternTakesItsCellsInOrderInsideTheBoard) {
    // Neighbours depend on the row's parity. From (2, 5), an even row, the cells just above are
    // columns 4 and 5 of row 1; from (3, 9), an odd row, they are columns 9 and 10 of row 2.
    const struct {
        const char* name;
        const char* picture;
        int row, column;
        Cells taken;
    } cases[] = {
        {"the corner: nothing above row 0 or left of column 0", kFull, 0, 0,
         {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 1}, {2, 0}}},
        {"the middle of the board: all 18", kFull, 2, 5,
         {{2, 4}, {2, 3}, {1, 4}, {1, 3}, {0, 4}, {0, 5}, {1, 5}, {1, 6}, {0, 6},
          {2, 6}, {2, 7}, {3, 5}, {3, 6}, {4, 6}, {4, 5}, {3, 4}, {3, 3}, {4, 4}}},
        {"column 9 of an odd row: its column 10 is outside", kFull, 3, 9,
         {{3, 8}, {3, 7}, {2, 9}, {2, 8}, {1, 8}, {1, 9}, {2, 10}, {4, 10}, {4, 9}, {4, 8}}},
        {"a narrow board: nothing past its own width", "R G B Y P\n G B Y P\nB Y P R G\n", 1, 3,
         {{1, 2}, {1, 1}, {0, 3}, {0, 2}, {0, 4}, {2, 4}, {2, 3}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.picture);
        Bubble* shot = ShotAt(c.row, c.column);
        const auto list = ChargedShot::getBubblesToExplode(shot, level());
        // back() on an empty vector is undefined, so the test has to stop here when nothing came
        // back.
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.back(), shot) << "the shot itself last";
        // Vectors compare element by element, so the right cells in another order fail too.
        EXPECT_EQ(CellsOf(list, shot), c.taken);
    }
}

TEST_F(ChargedShotBlast, EachBubbleIsPushedOutAndBackInUnitsOfTheBlast) {
    using P = ChargedShot::RelativePosition;
    // The four times follow one another: left takes 7 + 7 + 11 + 9 = 34 units, rightRight 10 + 13
    // + 0 + 7 = 30, and bottomBottom 7 + 13 + 0 + 7 = 27.
    const struct {
        P position;
        float dx, dy;
        bool xOnly;
        int wait, push, hold, back;
    } table[] = {
        {P::left, -0.166f, 0, true, 7, 7, 11, 9},          {P::rightRight, 0.166f, 0, true, 10, 13, 0, 7},
        {P::topRight, 0.14f, 0.1f, false, 7, 7, 11, 9},     {P::bottomBottom, 0, -0.16f, false, 7, 13, 0, 7},
        {P::topLeftLeft, -0.14f, 0.04f, false, 7, 13, 0, 7}, {P::bottomBottomRight, 0.1f, -0.05f, false, 7, 13, 0, 7},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(static_cast<int>(t.position));
        const auto d = ChargedShot::DislocationFor(t.position);
        EXPECT_FLOAT_EQ(d.dx, t.dx);
        EXPECT_FLOAT_EQ(d.dy, t.dy);
        EXPECT_EQ(d.xOnly, t.xOnly);
        EXPECT_EQ(d.wait, t.wait);
        EXPECT_EQ(d.push, t.push);
        EXPECT_EQ(d.hold, t.hold);
        EXPECT_EQ(d.back, t.back);
    }
    // Every push is over by 34 units, well before the blast 1.5 s after the landing.
    for (int i = 0; i < ChargedShot::kPatternSize; ++i) {
        const auto d = ChargedShot::DislocationFor(static_cast<P>(i));
        EXPECT_LE(d.wait + d.push + d.hold + d.back, 34) << i;
    }

    // Played: the bubble to the upper right moves out to its offset after 14 units and is home by 34.
    Build(kFull);
    Bubble* b = level().GetTile(1, 6);
    const engine::Vec3 home = b->GetGameObject()->Position();
    ChargedShot::playDislocationAnimation(b, P::topRight);
    const double u = ChargedShot::kUnitSeconds;
    // Wait 7 plus push 7 makes 14 units. The extra 0.02 s is a little over one frame and falls
    // inside the 11 units of hold.
    rig.StepSeconds(14 * u + 0.02);
    EXPECT_NEAR(b->GetGameObject()->Position().x, home.x + 0.14f, 1e-3f);
    EXPECT_NEAR(b->GetGameObject()->Position().y, home.y + 0.1f, 1e-3f);
    // The hold of 11 and the way back of 9 make up the remaining 20 units.
    rig.StepSeconds(20 * u);
    EXPECT_NEAR(b->GetGameObject()->Position().x, home.x, 1e-3f);
    EXPECT_NEAR(b->GetGameObject()->Position().y, home.y, 1e-3f);
}

TEST_F(ChargedShotBlast, ALandedChargedShotBlastsItsPatternOneAndAHalfSecondsLater) {
    Build(kFull);
    engine::GameObject* object = board.factory->CreateBubbleWithColor(ColorBubbleType::Red);
    object->AddComponent<ChargedShot>();
    auto* shot = object->GetComponent<Bubble>();
    object->SetPosition(Launcher());
    launcher->isChargedShotEquipped = true;
    // Row 5 is the first empty row under the five rows of kFull, and (4, 5) holds the bubble the
    // shot stops against.
    Shoot(shot, {Launcher(), CellCentre(5, 5)}, {level().GetTile(4, 5)});
    rig.StepSeconds(1.0);
    ASSERT_EQ(shot->Row, 5);
    EXPECT_NE(level().GetTile(4, 5), nullptr) << "still held";
    Quiet();
    for (const auto& [r, c] : Cells{{5, 4}, {4, 5}, {4, 4}, {3, 5}, {3, 4}, {3, 6}}) {
        EXPECT_EQ(level().GetTile(r, c), nullptr) << r << "," << c;
    }
    // From row 5 the pattern reaches two rows up, to row 3, so row 0 keeps its bubbles.
    EXPECT_NE(level().GetTile(0, 0), nullptr) << "out of reach";
    EXPECT_FALSE(launcher->isChargedShotEquipped);
}

}  // namespace
