/*
 * Checks that a board built from a text picture through the game's factory is the board the
 * picture describes. A picture goes in, and the tests then look at the result from several sides:
 * printed back as text, cell by cell in local and world coordinates, through the children hung on
 * each bubble, and with rays cast against the walls and the top line. Lengths follow from a tile
 * of 0.536 and a step of 0.464 between rows, and the top line hangs 0.11 plus half a tile above
 * the first row.
 */
#include "tests/support/BoardPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BlockerSpiderWeb.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleCover.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/Sidewalls.h"
#include "game/board/TopBound.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::BoardPicture;
using testing_support::PictureBoard;
using testing_support::TestRig;

// The rig brings the world and a fresh store for the stored colour order.
class PictureBuild : public ::testing::Test {
protected:
    // The framework makes a new fixture for each test, and the rig is a member, so it exists
    // before the test body builds a board and outlives the boards held there.
    TestRig rig;
};

// Letters after a bubble add to it and can be combined: the tests below find an ice cover for i, a
// web for w and wings for f. Odd rows are indented and hold one cell less.
constexpr const char* kEveryKind = R"(
R G B P Y
 Ri Bc Gw Yf
C Ciw I W K
 Sb Sh Sd Sf
St Sc Scwf Gif .
)";

TEST_F(PictureBuild, ABoardBuiltThroughTheFactoryPrintsAsItsPicture) {
    const PictureBoard board = PictureBoard::Build(kEveryKind);
    // The expected text is the parsed picture printed again, not the raw string, so indentation
    // and the leading line break play no part.
    EXPECT_EQ(board.Print(), BoardPicture::Parse(kEveryKind).ToString());
}

TEST_F(PictureBuild, RandomTilesTakeTheRecordsColoursInOrder) {
    const std::vector<ColorBubbleType> colours{ColorBubbleType::Green, ColorBubbleType::Red, ColorBubbleType::Blue};
    const PictureBoard board = PictureBoard::Build("?1 ?2 ?3 ?4\n ?5 ?6i ?7", colours);
    // The number after the question mark counts from 1 and wraps around the list: with three
    // colours ?4 is (4 - 1) % 3 = 0, green again, and ?6 is blue, which keeps its i.
    EXPECT_EQ(board.Print(), "G R B G\n R Bi G\n");
}

TEST_F(PictureBuild, BubblesSitAtTheirCellCentresUnderTheGrid) {
    const PictureBoard board = PictureBoard::Build(R"(
        . R G
         B Y
        P . R
    )");
    EXPECT_EQ(board.layout.TileWidth, 0.536f);  // from the bubble's radius of 0.285
    EXPECT_EQ(board.layout.TileHeight, 0.536f);
    for (int r = 0; r < board.level->Rows; ++r) {
        // Odd rows have one cell less, so the last column is left out for them.
        for (int c = 0; c < board.level->Columns - (r & 1); ++c) {
            Bubble* b = board.At(r, c);
            if (!b) continue;
            EXPECT_EQ(b->Row, r);
            EXPECT_EQ(b->Column, c);
            EXPECT_EQ(b->GetGameObject()->Parent(), board.grid);
            // The local position must match the formula exactly. The world positions further down
            // are reached by two different routes, through the grid and from the top line, and get
            // a small tolerance for rounding.
            EXPECT_EQ(b->GetGameObject()->LocalPosition(), LevelUtils::getBubbleGridPosition(r, c, board.layout));
            // The world formula, hanging from the top line, finds the same place.
            const engine::Vec3 world = LevelUtils::getGamePositionFromGridPosition(r, c, board.layout, board.topLine);
            EXPECT_NEAR(b->GetGameObject()->Position().x, world.x, 1e-5) << r << "," << c;
            EXPECT_NEAR(b->GetGameObject()->Position().y, world.y, 1e-5) << r << "," << c;
            EXPECT_TRUE(b->gameLogic == board.logic);
        }
    }
    // The loop passes over empty cells without complaint, so two dots of the picture are checked
    // here by name.
    EXPECT_EQ(board.At(0, 0), nullptr);
    EXPECT_EQ(board.At(2, 1), nullptr);
}

TEST_F(PictureBuild, CoversWebsAndWingsAreChildrenOfTheirBubble) {
    const PictureBoard board = PictureBoard::Build("Ri Gw Yf\n Bcwf .");
    engine::GameObject* iced = board.At(0, 0)->GetGameObject();
    // Makes sure that child 1 exists before it is asked for; the cover comes straight after the
    // sprite.
    ASSERT_GE(iced->ChildCount(), 2);
    EXPECT_NE(iced->GetChild(1)->GetComponent<BubbleCover>(), nullptr);  // child 0 is the sprite
    EXPECT_EQ(board.As<ColorBubble>(0, 0)->CoverType, CoverType::Ice);

    Bubble* webbed = board.At(0, 1);
    EXPECT_TRUE(webbed->hasSpiderWeb);
    EXPECT_NE(webbed->GetGameObject()->GetComponentInChildren<BlockerSpiderWeb>(), nullptr);

    Bubble* winged = board.At(0, 2);
    EXPECT_TRUE(winged->isFlyingBubble);
    auto* wings = winged->GetGameObject()->GetComponentInChildren<BlockerFlyingBubble>();
    ASSERT_NE(wings, nullptr);
    // The link runs both ways: the bubble is flagged as flying, and the wings, a component on a
    // child, point back at it.
    EXPECT_TRUE(wings->attachedBubble == winged);
    EXPECT_TRUE(board.level->containsFlyingBubbles);

    // Bcwf carries all three extras at once, and the cover still comes right after the sprite.
    engine::GameObject* everything = board.At(1, 0)->GetGameObject();
    EXPECT_NE(everything->GetChild(1)->GetComponent<BubbleCover>(), nullptr);
    EXPECT_NE(everything->GetComponentInChildren<BlockerSpiderWeb>(), nullptr);
    EXPECT_NE(everything->GetComponentInChildren<BlockerFlyingBubble>(), nullptr);

    // The flag belongs to the whole level, so a board with no wings in its picture must leave it
    // unset.
    EXPECT_FALSE(PictureBoard::Build("R R\n R").level->containsFlyingBubbles);
}

TEST_F(PictureBuild, TheTopLineHangsRowZeroAndTheResolverHasTheGeometry) {
    const PictureBoard board = PictureBoard::Build(R"(
        . R G
         B Y
    )");
    // The line is the grid's first child, ahead of the bubbles, so code that walks the grid's
    // children meets it first.
    EXPECT_EQ(board.grid->GetChild(0), board.topLine);
    ASSERT_NE(board.topLine->GetComponent<TopBound>(), nullptr);
    EXPECT_TRUE(board.level->topLine == board.topLine);
    // 0.11 plus half a tile above the first bubble of row 0.
    EXPECT_NEAR(board.topLine->Position().y - board.At(0, 1)->GetGameObject()->Position().y, 0.11 + 0.268, 1e-6);

    GameLogic* logic = board.logic;
    EXPECT_EQ(logic->level, board.level);
    EXPECT_EQ(logic->levelInfo, board.levelInfo);
    EXPECT_TRUE(logic->GOTopLine == board.topLine);
    EXPECT_EQ(logic->layoutInfo.TileWidth, 0.536f);
    // The width is that of an even row, 3 * 0.536 = 1.608. The height is one whole tile plus one
    // row step, 0.536 + 0.464 = 1, because rows interlock and lie closer together than a tile is
    // high.
    EXPECT_EQ(logic->layoutInfo.TotalWidth, 0.536f * 3);
    EXPECT_NEAR(logic->layoutInfo.TotalHeight, 0.536 + 0.464, 1e-6);
    // One entry for each counted row, with odd rows shorter by one; the spare row gets no
    // positions. The values are relative to the grid, as in getBubbleGridPosition.
    ASSERT_EQ(logic->tilePositions.size(), 2u);
    EXPECT_EQ(logic->tilePositions[0].size(), 3u);
    EXPECT_EQ(logic->tilePositions[1].size(), 2u);
    EXPECT_EQ(logic->tilePositions[1][1], LevelUtils::getBubbleGridPosition(1, 1, board.layout).XY());

    // The branch of bird-escape levels replaces the line's sprite.
    board.topLine->GetComponent<TopBound>()->setupAsBranch();
    EXPECT_EQ(board.topLine->GetComponent<engine::SpriteRenderer>()->Sprite(), "board/TopLineBranch");

    rig.World().Destroy(board.topLine);
    rig.Step();
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Destroying top line"));
}

TEST_F(PictureBuild, AnEmptyTopRowPutsTheLineAboveTheGridsOrigin) {
    const PictureBoard board = PictureBoard::Build(". .\n R");
    // Row 0 has no bubble to measure from, so the line hangs from the grid's origin with the same
    // gap, 0.268 + 0.11 = 0.378.
    EXPECT_NEAR(board.topLine->Position().y, 0.268 + 0.11, 1e-6);
}

TEST_F(PictureBuild, TheWallsStandBesideTheGridAndTheTopLineReachesPastThem) {
    const PictureBoard board = PictureBoard::Build(R"(
        . . .
         . .
    )");
    for (engine::GameObject* wall : {board.leftWall, board.rightWall}) {
        EXPECT_NE(wall->GetComponent<Sidewalls>(), nullptr);
        EXPECT_EQ(wall->Layer(), "Wall");
    }
    const float half = board.layout.TotalWidth * 0.5f;
    // Three units under the line is well below both rows, and the picture is empty besides, so the
    // rays can meet only walls and the top line.
    const float below = board.topLine->Position().y - 3;

    // Across the board: both walls, at the grid's edges.
    const auto across = engine::Physics2D::RaycastAll({0, below}, {1, 0});
    ASSERT_EQ(across.size(), 1u);
    EXPECT_EQ(across[0].GetGameObject(), board.rightWall);
    EXPECT_NEAR(across[0].distance, half, 1e-5);

    // Up from inside a wall: that wall first, then the top line above it.
    const float inWall = -half - PictureBoard::kWallThickness * 0.5f;
    // The ray starts halfway into the left wall. A collider that contains the start is reported at
    // distance 0, so the wall comes first. Meeting the top line as well proves that the line
    // extends sideways beyond the board's edge, over the wall.
    const auto up = engine::Physics2D::RaycastAll({inWall, below}, {0, 1});
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].GetGameObject(), board.leftWall);
    EXPECT_EQ(up[0].distance, 0.0f);
    EXPECT_NE(up[1].GetComponent<TopBound>(), nullptr);
}

}  // namespace
