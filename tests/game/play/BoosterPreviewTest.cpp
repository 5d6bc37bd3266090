// The rings the aim shows for what a loaded booster, a special colour bomb or a charged shot will
// take, and the beam's band, on the level screen with injected touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/board/BubblePool.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameState.h"
#include "game/board/LevelUtils.h"
#include "game/board/ObjectPool.h"
#include "game/board/SBColorBomb.h"
#include "game/frame/EventManager.h"
#include "game/board/EventRecords.h"
#include "game/play/AOEAnimatorBubble.h"
#include "game/play/ChargedShot.h"
#include "game/play/IGBBubble.h"
#include "game/play/IGBRainbowBubble.h"
#include "tests/game/play/LevelScreenFixture.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;
using Cells = std::set<std::pair<int, int>>;

// Even rows hold columns 0 to 10 and odd rows 0 to 9. No cell is empty, and as the three colours
// take turns, no two neighbours in a row match.
constexpr const char* kFullBoard = R"(
R G B R G B R G B R G
 G B R G B R G B R G
B R G B R G B R G B R
)";

class Previews : public LevelScreenFixture {
protected:
    // The event is raised before the booster is applied. A failing ASSERT in here leaves only this
    // helper, so the calling test would run on.
    void Arm(IGBBubbleType type) {
        EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::activated, type));
        screen->ApplyBooster(type);
        ASSERT_EQ(queue->inGameBoosterType, type);
    }
    // Every cell holding a ring.
    Cells Ringed() const {
        // The result comes from the shooter's ring grid itself, not from its list of struck
        // bubbles, so a ring left behind by an earlier aim would show up as an extra cell.
        Cells out;
        for (size_t r = 0; r < shooter->gridAOEAnimator.size(); ++r)
            for (size_t c = 0; c < shooter->gridAOEAnimator[r].size(); ++c)
                if (shooter->gridAOEAnimator[r][c]) out.insert({static_cast<int>(r), static_cast<int>(c)});
        return out;
    }
    // Being a set, the result drops order and duplicates: comparing it with Ringed() says which
    // cells are marked, not in what sequence they were named.
    static Cells CellsOf(const std::vector<Bubble*>& list) {
        Cells out;
        for (const Bubble* b : list) out.insert({b->Row, b->Column});
        return out;
    }
    AOEAnimatorBubble* Ring(int r, int c) const {
        engine::GameObject* ring = shooter->RingAt(r, c);
        return ring ? ring->GetComponent<AOEAnimatorBubble>() : nullptr;
    }
    // The move is scripted for the coming frame, so the rig has to be stepped past it before a
    // test reads the new preview.
    void MoveTo(engine::Vec2 point) {
        rig.Script().Move(rig.NextFrame(), point);
        rig.Step(2);
    }
};

TEST_F(Previews, TheColourBombMarksTheTouchedColourAndAnUnchangedAimTakesNoRing) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    Arm(IGBBubbleType::ColorBomb);
    PressAndHold(AimPoint(90));
    ASSERT_FALSE(shooter->collidedBubbles.empty());
    Bubble* touched = shooter->collidedBubbles.front().Get();
    // The expected cells come from the special bomb's resolver, called on the same board and the
    // same touched bubble, so the armed booster's preview is held to that rule rather than to a
    // fixed list.
    const Cells expected = CellsOf(SBColorBomb::ResolveAOE(level(), touched));
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Ringed(), expected);
    for (const auto& [r, c] : expected) {
        ASSERT_NE(Ring(r, c), nullptr);
        EXPECT_TRUE(Ring(r, c)->shouldRotate) << "a ring on a bubble spins";
        EXPECT_EQ(Ring(r, c)->spriteRing->Sprite(), AOEAnimatorBubble::kBubbleSprite);
    }
    // The same touched bubble from farther along the ray: nothing is redrawn.
    const int taken = shooter->ringsTaken;
    MoveTo(AimPoint(90, 4.5f));
    EXPECT_EQ(shooter->collidedBubbles.front().Get(), touched);
    EXPECT_EQ(shooter->ringsTaken, taken);
    // Let go without a shot and aim again: the preview comes back in full.
    shooter->Interupt();
    EXPECT_TRUE(Ringed().empty());
    Release(AimPoint(90));
    PressAndHold(AimPoint(90));
    EXPECT_EQ(Ringed(), expected);
    EXPECT_EQ(shooter->ringsTaken, taken + static_cast<int>(expected.size()));
}

// No booster is armed here. A bubble from the booster pool is put in the launcher by hand, and the
// preview has to follow from that bubble alone.
TEST_F(Previews, ASpecialColourBombInTheLauncherShowsWhatItWouldTake) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    ObjectPool* pool = screen->BubblePool->GetBoosterBubblePool(SpecialBubbleType::ColorBomb);
    ASSERT_NE(pool, nullptr);
    engine::GameObject* special = pool->GetObject();
    special->SetPosition(Launcher());
    special->GetComponent<Bubble>()->gameLogic = logic;
    queue->currentBubble = special->GetComponent<Bubble>();
    PressAndHold(AimPoint(90));
    ASSERT_FALSE(shooter->collidedBubbles.empty());
    EXPECT_EQ(Ringed(), CellsOf(SBColorBomb::ResolveAOE(level(), shooter->collidedBubbles.front().Get())));
    // Two empty sets would compare equal above, so this makes sure that something was marked.
    EXPECT_FALSE(Ringed().empty());
}

TEST_F(Previews, TheRainbowMarksTheClustersBesideTheGhostButNeverItself) {
    OpenAndPlay({PictureLevel::Of(R"(
R R R G G B B Y Y P P
 . . R R . B . . . .
)")});
    Arm(IGBBubbleType::RainbowBubble);
    PressAndHold(AimPoint(90));
    ASSERT_TRUE(shooter->predictionEmptyTile);
    const auto cell = *shooter->predictionEmptyTile;
    const Cells expected = CellsOf(IGBRainbowBubble::getAOEBubbles(level(), cell.Row, cell.Column));
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Ringed(), expected);
    const Bubble* rainbow = queue->currentBubble.Get();
    // The cells alone cannot tell which bubble a ring belongs to, so this looks at the bubble each
    // ring holds. It counts the rows with a ring bound to the loaded rainbow; slots without a ring
    // or animator are passed over.
    EXPECT_EQ(std::count_if(shooter->gridAOEAnimator.begin(), shooter->gridAOEAnimator.end(),
                            [&](const auto& row) {
                                return std::any_of(row.begin(), row.end(), [&](const auto& slot) {
                                    const auto* a = slot ? slot->template GetComponent<AOEAnimatorBubble>() : nullptr;
                                    return a && a->bubble.Get() == rainbow;
                                });
                            }),
              0);
}

TEST_F(Previews, TheHorizontalBombMarksTheWholeRowWithEmptyCellsStill) {
    OpenAndPlay({PictureLevel::Of(R"(
R G B R G B R G B R G
 G . R G B . G B R G
)")});
    Arm(IGBBubbleType::HorizontalBomb);
    // Aimed to land in odd row 1's gap at column 1 or 5, or below: rings on every cell of that row.
    PressAndHold(AimPoint(90));
    ASSERT_TRUE(shooter->predictionEmptyTile);
    const int row = shooter->predictionEmptyTile->Row;
    const Cells rings = Ringed();
    // The landing row is read from the prediction, so the test does not depend on which gap the
    // aim reaches. Row 1 wants 10 rings; row 2 wants 11, even though no bubble hangs there.
    EXPECT_EQ(rings.size(), static_cast<size_t>((row & 1) ? 10 : 11));
    for (const auto& [r, c] : rings) {
        EXPECT_EQ(r, row);
        // In row 1, column 0 holds a green bubble, so its ring spins and has the bubble picture;
        // column 1 is a gap, so its ring stands still with the empty picture.
        const bool occupied = level().GetTile(r, c) != nullptr;
        EXPECT_EQ(Ring(r, c)->shouldRotate, occupied) << c;
        EXPECT_EQ(Ring(r, c)->spriteRing->Sprite(),
                  occupied ? AOEAnimatorBubble::kBubbleSprite : AOEAnimatorBubble::kEmptySprite);
        EXPECT_TRUE(Ring(r, c)->isIGBHorizontal);
    }
}

TEST_F(Previews, TheBeamTakesAtMostThreePerRowAndMovesOnlyTheRingsThatChange) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    Arm(IGBBubbleType::Beam);
    PressAndHold(AimPoint(90));
    EXPECT_FALSE(shooter->GOPredictionBubble->ActiveSelf()) << "no ghost for the beam";
    ASSERT_FALSE(shooter->collidedBubbles.empty());
    std::map<int, int> perRow;
    // The list holds the bubbles of the whole band together, so they are counted by row first: six
    // bubbles pass as three and three, but not as four and two.
    for (const auto& b : shooter->collidedBubbles) perRow[b->Row] += 1;
    for (const auto& [row, count] : perRow) EXPECT_LE(count, 3) << row;
    EXPECT_EQ(Ringed(), [&] {
        Cells out;
        for (const auto& b : shooter->collidedBubbles) out.insert({b->Row, b->Column});
        return out;
    }());
    // Turning the beam: rings come and go only for the bubbles that enter or leave the band.
    std::vector<engine::Ref<Bubble>> before = shooter->collidedBubbles;
    const int taken = shooter->ringsTaken;
    MoveTo(AimPoint(86));
    int entered = 0;
    // Only newcomers should cost a ring. If a band of six keeps four bubbles and gains two, the
    // count rises by 2; a full redraw would raise it by 6.
    for (const auto& b : shooter->collidedBubbles)
        if (std::find(before.begin(), before.end(), b) == before.end()) ++entered;
    EXPECT_EQ(shooter->ringsTaken - taken, entered);
    for (const auto& b : before) {
        const bool inBand =
            std::find(shooter->collidedBubbles.begin(), shooter->collidedBubbles.end(), b) != shooter->collidedBubbles.end();
        EXPECT_EQ(shooter->RingAt(b->Row, b->Column) != nullptr, inBand);
    }
}

TEST_F(Previews, ABeamKeptInColumnZeroAddsOnlyItsRightNeighbour) {
    OpenAndPlay({PictureLevel::Of(R"(
R G B R G B R G B R G
)")});
    Arm(IGBBubbleType::Beam);
    // Up the left edge: the beam meets (0, 0) first.
    const engine::Vec3 d = level().GetTile(0, 0)->GetGameObject()->Position() - Launcher();
    // The aim is set up by hand instead of with a touch: a direction divided by its length, and
    // the launcher as the line's only point. Both have to be in place before the raycast is
    // called.
    shooter->shootDir = engine::Vec2{d.x, d.y} * (1.0f / d.Length());
    shooter->listLinePoints = {Launcher()};
    shooter->raycastBeamBooster();
    std::vector<std::pair<int, int>> band;
    for (const auto& b : shooter->collidedBubbles) band.emplace_back(b->Row, b->Column);
    // The neighbour is listed before the bubble that was met. There is no column -1 to add on the
    // left, so the band has two bubbles instead of three. Vectors are compared, so order and
    // repeats count.
    EXPECT_EQ(band, (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}}));
}

TEST_F(Previews, TheChargedShotMarksItsPatternCellsInsideTheRows) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    using List = std::vector<std::pair<int, int>>;
    // Cells are dropped for lying outside a row's columns or above row 0, not for lacking a
    // bubble: the board ends at row 2, yet (3, 9) and (3, 8) are expected in the second case.
    // There (0, 10) and (2, 10) stay, as even rows reach column 10, while (1, 10) does not exist.
    const struct {
        const char* name;
        int row, column;
        List cells;  // in the pattern's order
    } cases[] = {
        {"the corner: nothing above row 0 or left of column 0", 0, 0, {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 1}, {2, 0}}},
        {"column 9 of an odd row: its column 10 is outside the row",
         1,
         9,
         {{1, 8}, {1, 7}, {0, 9}, {0, 8}, {0, 10}, {2, 10}, {3, 9}, {2, 9}, {2, 8}, {3, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List got;
        for (const auto& cell : ChargedShot::getAOEPositions(*logic, c.row, c.column)) {
            got.emplace_back(cell.Row, cell.Column);
            const engine::Vec3 centre = LevelUtils::getGamePositionFromGridPosition(cell.Row, cell.Column,
                                                                                    logic->layoutInfo, logic->GOTopLine.Get());
            EXPECT_NEAR(cell.Position.x, centre.x, 1e-4f);
            EXPECT_NEAR(cell.Position.y, centre.y, 1e-4f);
        }
        EXPECT_EQ(got, c.cells);
    }

    // Loaded in the launcher, it rings the pattern round the ghost's cell, redrawn on every move.
    Bubble* shot = queue->currentBubble.Get();
    shot->GetGameObject()->AddComponent<ChargedShot>();
    PressAndHold(AimPoint(90));
    ASSERT_TRUE(shooter->predictionEmptyTile);
    Cells expected;
    for (const auto& cell : ChargedShot::getAOEPositions(*logic, shooter->predictionEmptyTile->Row,
                                                         shooter->predictionEmptyTile->Column))
        expected.insert({cell.Row, cell.Column});
    EXPECT_EQ(Ringed(), expected);
    for (const auto& [r, col] : expected) EXPECT_FALSE(Ring(r, col)->isIGBHorizontal);
    const int taken = shooter->ringsTaken;
    MoveTo(AimPoint(90, 4.5f));
    // The colour bomb keeps its rings while the aim finds the same bubble. The charged shot takes
    // its full set again, although the finger only moved along the same ray.
    EXPECT_EQ(shooter->ringsTaken, taken + static_cast<int>(expected.size()));
}

TEST_F(Previews, TapAndBlastTargetsOnlyABubbleInItsOwnCell) {
    OpenAndPlay({PictureLevel::Of(kFullBoard)});
    Arm(IGBBubbleType::TapAndBlast);
    // The loaded booster sits on the launcher point with its collider on: it is no target.
    PressAndHold(ScreenOf(Launcher() + engine::Vec3{0, 0.05f, 0}));
    EXPECT_FALSE(shooter->tappedBubble);
    EXPECT_TRUE(shooter->lineHidden) << "no line for the hammer";
    Release(ScreenOf(Launcher() + engine::Vec3{0, 0.05f, 0}));
    rig.Step(5);
    EXPECT_FALSE(logic->currentTurnActive) << "nothing was struck";
    // Letting go without a target must not use the booster up, which is why it can still strike
    // below without being armed again.
    EXPECT_TRUE(queue->IsIGBActive);

    Bubble* target = level().GetTile(1, 4);
    const int score = logic->gameState->Score;
    Click(ScreenOf(target->GetGameObject()->Position()));
    EXPECT_TRUE(logic->currentTurnActive);
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_EQ(level().GetTile(1, 4), nullptr);
    EXPECT_GE(logic->gameState->Score - score, 500);
}

}  // namespace
