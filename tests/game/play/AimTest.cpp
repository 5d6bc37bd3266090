// Aiming in the real level scene: the reflected path handed to the launcher, where the shot
// settles, the angle band, the press and move rules, and the pure choices of one cast.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Bubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/frame/EventManager.h"
#include "game/play/GameScroll.h"
#include "game/play/IGBBubble.h"
#include "game/play/PausePopup.h"
#include "game/play/PredictionBubble.h"
#include "tests/game/play/LevelScreenFixture.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;

// Even rows hold eleven cells and odd rows ten, shifted half a cell, so column 5 of row 2 hangs
// straight above the launcher. With no gap in any row, the path cases that use this picture end on
// a bubble and not on the top line.
constexpr const char* kFullBoard = R"(
R G B R G B R G B R G
 G B R G B R G B R G
B R G B R G B R G B R
)";

// Open on the left, so shallow rays cross the board to the far wall and the top line.
constexpr const char* kOpenLeft = R"(
. . . . R G B R G B R
 . . . . . R G B R G
. . . . . . . R G B R
)";

// Row 0 holds column 2 with an empty column 3 beside it.
constexpr const char* kGapInRowZero = R"(
. . R . . G B R G B R
 . . . . . R G B R G
. . . . . . . R G B R
)";

// The tests drive the real scene through scripted pointer input, then read the shooter's state
// directly. Pressing and releasing are separate steps here, because the aim can be inspected only
// while the press is held.
class Aim : public LevelScreenFixture {
protected:
    // The board is centred on x = 0, so the walls stand at minus and plus this value. The path
    // test relies on that when it multiplies it by a side of -1 or +1.
    float HalfWidth() const { return screen->totalWidth * 0.5f; }
    engine::GameObject* Ghost() const { return shooter->GOPredictionBubble.Get(); }
};

// One row of the path table. The length of walls also fixes the expected number of path points:
// the launcher, one point for each wall, and the end. Two bounces therefore mean four points.
struct PathCase {
    const char* name;
    const char* picture;
    double degrees;
    std::vector<int> walls;  // the side of each wall point: -1 left, +1 right
    bool endsOnTop;
};

// Each case opens a fresh level, checks the aim while the press is held, then releases at the same
// point and compares the landing with what the aim promised. The angles run from 31 to 146
// degrees, inside the accepted band, so no case can fail merely because the direction was refused.
TEST_F(Aim, ThePathReflectsOffTheWallsAndTheShotSettlesInTheGhostsCell) {
    const PathCase cases[] = {
        {"straight up into the board", kFullBoard, 90, {}, false},
        {"one bounce off the right wall", kFullBoard, 40, {+1}, false},
        {"one bounce off the left wall", kFullBoard, 146, {-1}, false},
        {"one bounce to the top line", kOpenLeft, 35, {+1}, true},
        {"two bounces, the third cast unmirrored", kOpenLeft, 31, {+1, -1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndPlay({PictureLevel::Of(c.picture)});
        const engine::Vec2 point = AimPoint(c.degrees);
        PressAndHold(point);
        ASSERT_FALSE(shooter->lineHidden);
        // A copy, so the checks below read the path as it was under the held press, whatever the
        // shooter does with its own list later.
        const std::vector<engine::Vec3> path = shooter->listLinePoints;
        // This must stop the test on a mismatch, because the loops below index the path by the
        // number of walls. For walls {+1, -1} it wants 4 points: launcher, right wall, left wall,
        // end.
        ASSERT_EQ(path.size(), c.walls.size() + 2);
        EXPECT_NEAR(path[0].x, Launcher().x, 1e-4f);
        EXPECT_NEAR(path[0].y, Launcher().y, 1e-4f);
        // Index 0 is the launcher, so wall i sits at path point i + 1. The second loop multiplies
        // neighbouring horizontal steps: after a right wall a positive step meets a negative one,
        // and the product must be below zero. A path with no walls has a single segment and skips
        // both loops.
        for (size_t i = 0; i < c.walls.size(); ++i)
            EXPECT_NEAR(path[i + 1].x, static_cast<float>(c.walls[i]) * HalfWidth(), 1e-3f) << "wall point " << i;
        // Each wall mirrors the horizontal direction: segments alternate sides.
        for (size_t i = 1; i + 1 < path.size(); ++i)
            EXPECT_LT((path[i].x - path[i - 1].x) * (path[i + 1].x - path[i].x), 0) << "segment " << i;
        EXPECT_EQ(shooter->isShootingTopRow, c.endsOnTop);
        // The two endings exclude each other: a path that reaches the top line has touched no
        // bubble, and a path that stops at a bubble has recorded it.
        EXPECT_EQ(shooter->collidedBubbles.empty(), c.endsOnTop);
        ASSERT_TRUE(Ghost()->ActiveSelf());
        // The ghost's position is taken before the release, since it is the prediction that the
        // landed bubble is measured against.
        const engine::Vec3 ghost = Ghost()->Position();
        const int before = queue->NumBubblesLeft;

        Release(point);
        Bubble* shot = queue->LastShotBubble.Get();
        ASSERT_NE(shot, nullptr);
        // The count drops at the release itself, before the shot has landed, so it is checked
        // ahead of the wait for the turn.
        EXPECT_EQ(queue->NumBubblesLeft, before - 1);
        ASSERT_TRUE(UntilTurnDone());
        // A shot at the top line is held to its row only. A shot that ends on a bubble must match
        // the ghost's x, which tells neighbouring columns apart, and the remembered cell must
        // still be set once the turn is over.
        if (c.endsOnTop) {
            EXPECT_EQ(shot->Row, 0) << "the resolver's top-row rule places it in row 0";
        } else {
            EXPECT_NEAR(shot->GetGameObject()->Position().x, ghost.x, 1e-3f);
            ASSERT_TRUE(shooter->previousPredictionEmptyTile);
        }
    }
}

// The ray ends a quarter unit right of column 2's centre, so column 2 is the column it points at,
// but that cell is taken. The ghost has to move one column to the right, into the empty column 3,
// and the shot must then settle in row 0.
TEST_F(Aim, AtTheTopLineBesideAnOccupiedCellTheGhostTakesTheNeighbourColumn) {
    OpenAndPlay({PictureLevel::Of(kGapInRowZero)});
    const engine::Vec2 cell2 = level().GetTile(0, 2)->GetGameObject()->Position().XY();
    // The target lies slightly under the line's own position, at the height where this test
    // expects the ray to meet it.
    const float lineBottom = screen->topLine->Position().y - 0.05f;
    // A ray that slips past column 2's bubble and meets the line above column 2's right half.
    const engine::Vec3 target{cell2.x + 0.25f, lineBottom, 0};
    // Only the direction of the press matters, so half the way to the target gives the same ray
    // while keeping the pointer well below the top line.
    const engine::Vec3 towards = Launcher() + (target - Launcher()) * 0.5f;
    PressAndHold(ScreenOf(towards));
    ASSERT_FALSE(shooter->lineHidden);
    // Two points mean no wall was touched: the launcher and the end on the line. A third would
    // show that the ray had bounced and that the test no longer aims where it intends.
    ASSERT_EQ(shooter->listLinePoints.size(), 2u);
    EXPECT_TRUE(shooter->isShootingTopRow);
    EXPECT_TRUE(shooter->collidedBubbles.empty());
    // Column 3 is empty, so there is no bubble whose position could be read, as was done for
    // column 2. The cell's place is worked out from the screen's layout instead.
    const engine::Vec3 column3 = LevelUtils::getGamePositionFromGridPosition(
        0, 3, ScreenLayoutInfo{screen->tileWidth, screen->tileHeight, screen->totalWidth, screen->totalHeight},
        screen->topLine.Get());
    ASSERT_TRUE(Ghost()->ActiveSelf());
    EXPECT_NEAR(Ghost()->Position().x, column3.x, 1e-3f);
    Release(ScreenOf(towards));
    Bubble* shot = queue->LastShotBubble.Get();
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_EQ(shot->Row, 0);
}

// The limit of 30 is mirrored to 180 - 30 = 150, and both ends are excluded. The cases a
// thousandth of a degree inside are still distinct float values, so they do test the strict
// comparison and not rounding.
TEST(AimRules, TheBandIsStrictAtThirtyAndHundredFiftyDegrees) {
    const struct {
        float degrees;
        bool accepted;
    } cases[] = {{30, false}, {150, false}, {30.001f, true}, {149.999f, true}, {29.9f, false},
                 {90, true},  {0, false},   {180, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(Shooter::IsInBand(c.degrees, 30), c.accepted);
        // The direction's angle as the aim measures it.
        const double r = static_cast<double>(c.degrees) * 3.14159265358979323846 / 180.0;
        // Rebuilding a direction from each angle and measuring it again checks AimAngle against
        // the same table, for refused angles as well as accepted ones. Tripling the vector must
        // give the same angle.
        const engine::Vec2 d{static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
        EXPECT_NEAR(Shooter::AimAngle(d), c.degrees, 1e-4f);
        EXPECT_NEAR(Shooter::AimAngle(d * 3.0f), c.degrees, 1e-4f) << "the length does not matter";
    }
    // A press exactly on the launcher has no direction. It yields 0, which the table above shows
    // is outside the band, so such an aim is refused without a special case.
    EXPECT_EQ(Shooter::AimAngle({0, 0}), 0);
}

// The press starts at 60 degrees so that a visible line exists first; otherwise a hidden line
// would prove nothing. The drag to 20 degrees falls under the limit of 30, and releasing there
// must neither lower the count nor leave a last shot.
TEST_F(Aim, ARefusedDirectionHidesTheLineAndTheReleaseShootsNothing) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    PressAndHold(AimPoint(60));
    ASSERT_FALSE(shooter->lineHidden);
    // Input is scripted for the coming frame and takes effect when the rig steps, so every Move
    // needs a Step after it before the shooter's state is read.
    rig.Script().Move(rig.NextFrame(), AimPoint(20));
    rig.Step();
    EXPECT_TRUE(shooter->lineHidden);
    EXPECT_FALSE(Ghost()->ActiveSelf());
    const int before = queue->NumBubblesLeft;
    Release(AimPoint(20));
    EXPECT_EQ(queue->NumBubblesLeft, before);
    EXPECT_FALSE(queue->LastShotBubble);
}

// Two entries into the same rule. A press that begins below the launcher never becomes an aim,
// while a drag that goes below it ends an aim already under way, so the later release has nothing
// to fire.
TEST_F(Aim, BelowTheLauncherAPressIsIgnoredAndADragDropsTheAim) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    const engine::Vec2 below = ScreenOf(Launcher() + engine::Vec3{0.5f, -0.6f, 0});
    PressAndHold(below);
    EXPECT_FALSE(shooter->isUserPressing);
    EXPECT_FALSE(shooter->isMouseDown);
    Release(below);
    EXPECT_FALSE(queue->LastShotBubble);

    PressAndHold(AimPoint(80));
    ASSERT_FALSE(shooter->lineHidden);
    rig.Script().Move(rig.NextFrame(), below);
    rig.Step();
    EXPECT_TRUE(shooter->lineHidden);
    // With this flag cleared in the drag, the release that follows is not the end of an aim press.
    EXPECT_FALSE(shooter->isMouseDown);
    const int before = queue->NumBubblesLeft;
    Release(below);
    EXPECT_EQ(queue->NumBubblesLeft, before);
    EXPECT_FALSE(queue->LastShotBubble);
}

// The threshold is measured from the last processed location, not from the last pointer position.
// Moving 2.5 pixels is dropped and leaves that location alone; moving on to 3.5 is only one pixel
// further, but 3.5 from the stored point, so it counts.
TEST_F(Aim, SmallMovesAreIgnoredButTheFirstMoveOfAPressCounts) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    const engine::Vec2 point = AimPoint(70);
    PressAndHold(point);
    const std::vector<engine::Vec3> first = shooter->listLinePoints;
    rig.Script().Move(rig.NextFrame(), point + engine::Vec2{2.5f, 0});
    rig.Step();
    EXPECT_EQ(shooter->previousTouchLocation, point) << "a move under 3 pixels changes nothing";
    rig.Script().Move(rig.NextFrame(), point + engine::Vec2{3.5f, 0});
    rig.Step();
    EXPECT_EQ(shooter->previousTouchLocation, (point + engine::Vec2{3.5f, 0}));
    // Going back is again a step of 3.5 pixels, so it is processed and the aim returns to the
    // first point before the release.
    rig.Script().Move(rig.NextFrame(), point);
    rig.Step();
    Release(point);
    Bubble* firstShot = queue->LastShotBubble.Get();
    ASSERT_NE(firstShot, nullptr);
    ASSERT_TRUE(UntilTurnDone());
    ASSERT_TRUE(UntilPlayable());

    // The same spot again: the press's first move is processed, so the click shoots.
    Click(point);
    EXPECT_NE(queue->LastShotBubble.Get(), firstShot);
    ASSERT_TRUE(UntilTurnDone());
}

// The board moves by itself on a timer level, so an aim left alone would go stale. The one-pixel
// move here would be dropped on an ordinary level, yet it must be stored, and thirty frames later
// the end of the path must be lower than before.
TEST_F(Aim, OnATimerLevelEveryFrameIsProcessed) {
    PictureLevel timer = PictureLevel::Of(kFullBoard);
    timer.timerSpeed = 4;
    OpenAndPlay({timer});
    EXPECT_EQ(queue->BubblesLeftText(), "\xE2\x88\x9E");
    const engine::Vec2 point = AimPoint(70);
    PressAndHold(point);
    const float before = shooter->listLinePoints.back().y;
    rig.Script().Move(rig.NextFrame(), point + engine::Vec2{1, 0});
    rig.Step(30);
    EXPECT_EQ(shooter->previousTouchLocation, (point + engine::Vec2{1, 0}));
    EXPECT_LT(shooter->listLinePoints.back().y, before) << "the path follows the sinking board";
    const int shots = queue->NumBubblesLeft;
    Release(point);
    EXPECT_EQ(queue->NumBubblesLeft, shots) << "timer levels do not count shots";
}

// The press must be taken by the button and not by the aim, both while it is held and after it is
// released. The popup at the end shows that the press did arrive at the control and was not simply
// lost.
TEST_F(Aim, AClickOnPauseNeverAims) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    engine::GameObject* pause = rig.World().Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const engine::ui::WorldCorners corners = pause->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vec2 centre = ((corners.bottomLeft + corners.topRight) * 0.5f).XY();
    // Rules out the other reason for ignoring a press: the button lies above the launcher, so the
    // rule for presses below it cannot be what keeps the aim off.
    ASSERT_GT(centre.y, ScreenOf(Launcher()).y);
    const int before = queue->NumBubblesLeft;
    PressAndHold(centre, 3);
    EXPECT_FALSE(shooter->isUserPressing) << "a press on a control is not an aim press";
    EXPECT_TRUE(shooter->lineHidden);
    Release(centre);
    rig.Step(2);
    EXPECT_FALSE(shooter->isUserPressing);
    EXPECT_TRUE(shooter->lineHidden);
    EXPECT_EQ(queue->NumBubblesLeft, before);
    EXPECT_FALSE(queue->LastShotBubble);
    ASSERT_NE(screen->TopPopup(), nullptr);
    EXPECT_NE(dynamic_cast<PausePopup*>(screen->TopPopup()), nullptr);
}

// The result is an index into the hits in the order they were met, or -1 for none. Exactly three
// hits follow their own rule: index 1 if the second is a wall, otherwise index 2. Thus Other,
// Wall, GridBubble gives 1, while the same three followed by Top make four hits and give 2, the
// first grid bubble.
TEST(AimRules, OneCastTakesTheFirstGridBubbleOrTopAndTheThreeHitRule) {
    using K = Shooter::HitKind;
    const struct {
        const char* name;
        std::vector<K> hits;
        int want;
    } cases[] = {
        {"no hit", {}, -1},
        {"a grid bubble", {K::GridBubble}, 0},
        {"the launcher bubble is passed", {K::Other, K::GridBubble}, 1},
        {"a wall, then a bubble behind it", {K::Wall, K::Other, K::Other, K::GridBubble}, 3},
        {"the start wall, then the far wall", {K::Wall, K::Wall}, 1},
        {"the top line ends the walk", {K::Other, K::Top, K::GridBubble, K::Wall}, 1},
        {"nothing of use keeps the first hit", {K::Other, K::Other}, 0},
        {"three hits with a wall second", {K::Other, K::Wall, K::GridBubble}, 1},
        {"three hits, the second a wall even after a bubble", {K::GridBubble, K::Wall, K::Top}, 1},
        {"three hits without a wall second", {K::Wall, K::Other, K::GridBubble}, 2},
        {"four hits with a wall second", {K::Other, K::Wall, K::GridBubble, K::Top}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shooter::ChooseCastResult(c.hits), c.want);
    }
}

// Distance is measured from the contact point and must be strictly below one tile height. In the
// first case 0.1 beats 0.3, so column 1 wins; at equal distances of 0.2 the order of the list
// decides. A candidate in row -1 is passed over even at 0.05, and the one in row 0 at 0.2 is
// taken.
TEST(AimRules, TheLandingIsTheNearestCandidateUnderOneTileWithTiesToTheEarlier) {
    using Tile = LevelUtils::EmptyTileInfo;
    const float h = 0.536f;
    const struct {
        const char* name;
        std::vector<Tile> candidates;
        engine::Vec2 contact;
        int wantColumn;  // -1: no prediction
    } cases[] = {
        {"nearest wins", {{1, 0, {0, 0.3f}}, {1, 1, {0, 0.1f}}}, {0, 0}, 1},
        {"a tie keeps the earlier", {{1, 0, {-0.2f, 0}}, {1, 1, {0.2f, 0}}}, {0, 0}, 0},
        {"exactly one tile height is never taken", {{1, 0, {h, 0}}}, {0, 0}, -1},
        {"just under one tile height is", {{1, 0, {h - 0.001f, 0}}}, {0, 0}, 0},
        {"above row 0 is refused", {{-1, 0, {0, 0.05f}}, {0, 4, {0, 0.2f}}}, {0, 0}, 4},
        {"no candidates", {}, {0, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = Shooter::ChooseLanding(c.candidates, c.contact, h);
        if (c.wantColumn < 0) {
            EXPECT_FALSE(got);
        } else {
            // The result is optional, so its presence is asserted before the column is read
            // through it.
            ASSERT_TRUE(got);
            EXPECT_EQ(got->Column, c.wantColumn);
        }
    }
}

// The tint is taken from a real instance of each template, so this fails if a template and the
// tint rule drift apart. No level is opened; the fixture supplies only the world that the objects
// live in.
TEST_F(Aim, TheGhostIsTintedForTheBubbleInPlayAndBlackForPurple) {
    const struct {
        const char* name;
        const char* templ;
        engine::Color want;
    } cases[] = {
        {"red", "Board/Bubbles/Color/Red", {1, 0, 0, 1}},
        {"green", "Board/Bubbles/Color/Green", {0, 1, 0, 1}},
        {"blue", "Board/Bubbles/Color/Blue", {0, 0, 1, 1}},
        {"purple shows black", "Board/Bubbles/Color/Purple", {0, 0, 0, 1}},
        {"yellow", "Board/Bubbles/Color/Yellow", {1, 0.92156863f, 0.015686275f, 1}},
        {"a booster is white", "Board/Bubbles/Booster/ColorBomb", engine::Color::White()},
        {"a special is white", "Board/Bubbles/Special/Bomb", engine::Color::White()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* object = engine::Templates::Load(c.templ).Instantiate();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(PredictionBubble::TintFor(object), c.want);
        // Each instance is removed before the next case, so the objects do not pile up in the
        // world.
        rig.World().Destroy(object);
    }
    // With no bubble to read a colour from, the ghost falls back to plain white, the same as for
    // boosters and specials.
    EXPECT_EQ(PredictionBubble::TintFor(nullptr), engine::Color::White());
}

TEST_F(Aim, TheGhostInTheSceneTakesTheLoadedBubblesTint) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    PressAndHold(AimPoint(90));
    ASSERT_TRUE(Ghost()->ActiveSelf());
    const auto* sprite = Ghost()->GetComponent<engine::SpriteRenderer>();
    // The expected colour is derived from whichever bubble is loaded, so the test does not depend
    // on the colour the queue deals first.
    EXPECT_EQ(sprite->GetColor(), PredictionBubble::TintFor(queue->currentBubble->GetGameObject()));
    Release(AimPoint(90));
}

// Rows 0 to 2 full; row 3 holds only the two cells under (2, 5), straight above the launcher.
constexpr const char* kHangingPair = R"(
R G B R G B R G B R G
 G B R G B R G B R G
B R G B R G B R G B R
 . . . . R G . . . .
)";

// Lowers the grid until row 3 hangs just inside the lowest third of the view, where the walk
// passes through bubbles, while row 2 stays above it. A straight shot up then meets (2, 5) from
// below with both cells under it taken: no landing cell.
class AimIntoTheLowestThird : public Aim {
protected:
    void LowerRowThreeIntoTheLowestThird() {
        // The boundary is converted from screen pixels to world units because the bubbles'
        // positions, which it is compared with, are in world space.
        const float third =
            shooter->ScreenToWorld({0, static_cast<float>(engine::Screen::Height()) / 3.0f}).y;
        const float row3 = level().GetTile(3, 4)->GetGameObject()->Position().y;
        engine::GameObject* grid = screen->GameScroll->bubbleGrid.Get();
        // Adding this to row 3's height gives third - 0.2, just under the boundary. Moving the
        // grid object carries all its bubbles along, so the rows keep their spacing.
        const float drop = third - 0.2f - row3;
        grid->SetPosition(grid->Position() + engine::Vec3{0, drop, 0});
        // Checks both sides of the setup: row 3 must have left the part of the grid that stops a
        // shot, and row 2 must not. If the layout changed so that 0.2 lowered both rows or
        // neither, the tests would stop here and not fail in some puzzling way later.
        ASSERT_FALSE(level().GetTile(3, 4)->isPresentInGrid());
        ASSERT_TRUE(level().GetTile(2, 5)->isPresentInGrid());
    }
    Bubble* Above() { return level().GetTile(2, 5); }
};

// No cell has been predicted before in this level, so there is nothing to fall back on. The
// contact bubble is still recorded and the line is not hidden, but both the current and the
// remembered cell stay empty and the ghost is left where it was.
TEST_F(AimIntoTheLowestThird, WithNoEarlierCellTheAimLogsNowhereToGoAndMovesNoGhost) {
    OpenAndPlay({PictureLevel::Of(kHangingPair)});
    LowerRowThreeIntoTheLowestThird();
    const engine::Vec3 ghostBefore = Ghost()->Position();
    // Messages from opening the level are dropped, so the count of one below belongs to this aim
    // alone.
    rig.ClearLogs();
    PressAndHold(AimPoint(90));
    ASSERT_FALSE(shooter->lineHidden);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Info, "Nowhere to go ("), 1);
    // The path keeps only what came before the contact: the launcher.
    ASSERT_EQ(shooter->listLinePoints.size(), 1u);
    EXPECT_NEAR(shooter->listLinePoints[0].y, Launcher().y, 1e-4f);
    EXPECT_FALSE(shooter->predictionEmptyTile);
    EXPECT_FALSE(shooter->previousPredictionEmptyTile);
    ASSERT_EQ(shooter->collidedBubbles.size(), 1u);
    EXPECT_EQ(shooter->collidedBubbles[0].Get(), Above());
    EXPECT_EQ(Ghost()->Position(), ghostBefore);
    // Holding still casts nothing new: one line per walk.
    rig.Step(5);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Info, "Nowhere to go ("), 1);
}

// The counterpart of the test above: the same blocked aim, but with a cell already remembered from
// an earlier aim in the press. That cell, its bubble and the ghost all stay in use, and the shot
// goes there although the pointer is straight up.
TEST_F(AimIntoTheLowestThird, AnAimWithNoCellFallsBackToTheLastCellPredicted) {
    OpenAndPlay({PictureLevel::Of(kHangingPair)});
    LowerRowThreeIntoTheLowestThird();
    // First a shot that finds a cell: under row 2, right of the hanging pair.
    const engine::Vec2 side = AimPoint(62);
    PressAndHold(side);
    ASSERT_TRUE(shooter->predictionEmptyTile);
    // Cell, bubble and ghost position are copied now, because the second aim writes to the same
    // shooter fields and the comparison needs the first values.
    const LevelUtils::EmptyTileInfo cell = *shooter->predictionEmptyTile;
    ASSERT_EQ(cell.Row, 3);
    ASSERT_GT(cell.Column, 5);
    ASSERT_EQ(shooter->collidedBubbles.size(), 1u);
    const engine::Ref<Bubble> touched = shooter->collidedBubbles[0];
    const engine::Vec3 ghost = Ghost()->Position();

    // Then, in the same press, straight up into (2, 5): the earlier cell and bubble stand in.
    rig.ClearLogs();
    rig.Script().Move(rig.NextFrame(), AimPoint(90));
    rig.Step();
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Info, "Nowhere to go"), 0);
    ASSERT_TRUE(shooter->predictionEmptyTile);
    EXPECT_EQ(shooter->predictionEmptyTile->Row, cell.Row);
    EXPECT_EQ(shooter->predictionEmptyTile->Column, cell.Column);
    ASSERT_EQ(shooter->collidedBubbles.size(), 1u);
    EXPECT_EQ(shooter->collidedBubbles[0], touched);
    // Launcher and remembered cell, with no point for the blocked contact, so the line drawn
    // agrees with where the shot will go.
    ASSERT_EQ(shooter->listLinePoints.size(), 2u);
    EXPECT_NEAR(shooter->listLinePoints[1].x, cell.Position.x, 1e-4f) << "the path ends on the earlier cell";
    EXPECT_NEAR(shooter->listLinePoints[1].y, cell.Position.y, 1e-4f);
    EXPECT_TRUE(Ghost()->ActiveSelf());
    EXPECT_EQ(Ghost()->Position(), ghost);

    Release(AimPoint(90));
    Bubble* shot = queue->LastShotBubble.Get();
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_EQ(shot->Row, cell.Row) << "settles in the cell the ghost showed";
    EXPECT_EQ(shot->Column, cell.Column);
}

class AimWithTheHook : public Aim {
protected:
    void LoadHook() {
        // The activation event comes first and the booster is applied second. Loading it this way
        // leaves the HUD buttons out of these tests.
        EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::activated, IGBBubbleType::Hook));
        screen->ApplyBooster(IGBBubbleType::Hook);
        ASSERT_EQ(queue->inGameBoosterType, IGBBubbleType::Hook);
    }
};

// The hook aims at a bubble and not at an empty cell, so its prediction is a target with a ring.
// The test follows that ring through a change of target and then through a move that keeps the
// target.
TEST_F(AimWithTheHook, TheLineEndsOnTheFirstGridBubbleWithARingAndWithoutAGhost) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    LoadHook();
    PressAndHold(AimPoint(90));
    EXPECT_FALSE(shooter->lineHidden);
    EXPECT_FALSE(Ghost()->ActiveSelf()) << "the hook shows no ghost";
    Bubble* below = level().GetTile(2, 5);
    EXPECT_EQ(shooter->predictedHookBubble.Get(), below) << "the lowest bubble straight up";
    EXPECT_NE(shooter->RingAt(2, 5), nullptr);
    ASSERT_EQ(shooter->listLinePoints.size(), 2u);

    // Through a wall bounce, the first grid bubble after it; the old target loses its ring.
    rig.Script().Move(rig.NextFrame(), AimPoint(40));
    rig.Step(2);
    ASSERT_EQ(shooter->listLinePoints.size(), 3u) << "launcher, wall, bubble";
    Bubble* afterBounce = shooter->predictedHookBubble.Get();
    ASSERT_NE(afterBounce, nullptr);
    EXPECT_NE(afterBounce, below);
    EXPECT_EQ(shooter->RingAt(2, 5), nullptr);
    EXPECT_NE(shooter->RingAt(afterBounce->Row, afterBounce->Column), nullptr);
    // The counter separates keeping a ring from dropping it and taking another: RingAt would look
    // the same in both cases, but a new ring would raise this number.
    const int taken = shooter->ringsTaken;
    rig.Script().Move(rig.NextFrame(), AimPoint(40, 4.0f));  // farther along the same ray
    rig.Step(2);
    ASSERT_EQ(shooter->predictedHookBubble.Get(), afterBounce);
    EXPECT_EQ(shooter->ringsTaken, taken) << "the same target keeps its ring";
}

// At 35 degrees this picture gives one bounce and then the top line, as in the path table, so the
// hook meets no bubble. The line is still drawn, but the release must leave the booster loaded,
// the count unchanged and no turn running.
TEST_F(AimWithTheHook, AimedAtTheTopLineThereIsNoTargetAndTheReleaseShootsNothing) {
    OpenAndPlay({PictureLevel::Of(kOpenLeft)});
    LoadHook();
    const int shots = queue->NumBubblesLeft;
    const engine::Ref<Bubble> loaded = queue->currentBubble;
    PressAndHold(AimPoint(35));
    EXPECT_FALSE(shooter->lineHidden);
    EXPECT_TRUE(shooter->isShootingTopRow);
    EXPECT_FALSE(shooter->predictedHookBubble);
    // Scans the whole picture for a stray ring. Odd rows have only ten cells, so column 10 of row
    // 1 is asked for too and must also give none.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 11; ++c) EXPECT_EQ(shooter->RingAt(r, c), nullptr) << r << "," << c;
    Release(AimPoint(35));
    rig.Step(30);
    EXPECT_EQ(queue->NumBubblesLeft, shots);
    EXPECT_EQ(queue->currentBubble, loaded) << "still loaded, not fired";
    EXPECT_EQ(queue->inGameBoosterType, IGBBubbleType::Hook);
    EXPECT_FALSE(logic->currentTurnActive);
    EXPECT_TRUE(shooter->lineHidden);
}

// The count goes from shots to shots + 1 when the bubble is pulled in, then back to shots when it
// is fired: using the hook is free, and the bubble it fetches adds a shot.
TEST_F(AimWithTheHook, AHookedBubbleIsPulledIntoTheLauncherAsOneMoreShot) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    LoadHook();
    const int shots = queue->NumBubblesLeft;
    // The hook's cast finds the lowest bubble straight up.
    const engine::Ref<Bubble> target(level().GetTile(2, 5));
    ASSERT_TRUE(target);
    Click(AimPoint(90));
    EXPECT_EQ(queue->hookedBubble, target);
    // Both conditions are needed: the target may already be the current bubble while the queue is
    // still spawning, and its other fields are read only once that is done.
    ASSERT_TRUE(rig.StepUntil([&] { return queue->currentBubble == target && !queue->spawningNextBubbles; }, 600))
        << "the hooked bubble is loaded in place of the booster";
    EXPECT_EQ(queue->primaryBubble, target);
    EXPECT_EQ(queue->NumBubblesLeft, shots + 1) << "the booster is not counted; the hooked bubble is";
    EXPECT_EQ(queue->BubblesLeftText(), std::to_string(shots + 1));
    EXPECT_EQ(level().GetTile(2, 5), nullptr) << "its cell on the board is empty";
    ASSERT_TRUE(UntilPlayable());
    EXPECT_FALSE(queue->IsIGBActive);
    // And it shoots like any bubble in play.
    Click(AimPoint(80));
    EXPECT_EQ(queue->LastShotBubble, target);
    EXPECT_EQ(queue->NumBubblesLeft, shots);
    ASSERT_TRUE(UntilTurnDone());
}

}  // namespace

namespace {

using namespace Vorrendal;
using testing_support::PictureLevel;

// The special sits in column 5 of row 2, so the first click hooks it and the second sends it up
// the same line into the gap it left. Cell (1, 4) touches that gap from above and must be cleared
// by the blast.
TEST_F(AimWithTheHook, AHookedSpecialGoesOffWhenItIsShotBack) {
    OpenAndPlay({PictureLevel::Of(R"(
R G B R G B R G B R G
 G B R G B R G B R G
B R G B R Sb B R G B R
)")});
    LoadHook();
    const engine::Ref<Bubble> bomb(level().GetTile(2, 5));
    Click(AimPoint(90));
    ASSERT_TRUE(rig.StepUntil([&] { return queue->currentBubble == bomb && !queue->spawningNextBubbles; }, 600));
    ASSERT_TRUE(UntilPlayable());
    Click(AimPoint(90));
    ASSERT_TRUE(UntilTurnDone());
    // The object is expected to be inactive but still reachable through the reference, so this
    // reads its state and does not test for a null bubble.
    EXPECT_FALSE(bomb->GetGameObject()->ActiveInHierarchy()) << "it went off where it landed";
    EXPECT_EQ(level().GetTile(1, 4), nullptr) << "with what stood round it";
}

}  // namespace
