// The six in-game boosters on a board with the real turn resolver: what each takes where it
// lands, and the flights of the beam, the hammer and the hook.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/board/BlockerChameleonBubble.h"
#include "game/board/BubblePool.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ObjectPool.h"
#include "game/board/SpecialBubble.h"
#include "game/play/HammerAnim.h"
#include "game/play/IGBBeamBubble.h"
#include "game/play/IGBColorBombBubble.h"
#include "game/play/IGBHook.h"
#include "game/play/IGBHorizontalBombBubble.h"
#include "game/play/IGBRainbowBubble.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::Departures;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

class Boosters : public TurnFixture {
protected:
    // The cast is unchecked, so Kind has to be the class that belongs to the type asked for.
    template <class Kind> Kind* Load(IGBBubbleType type) { return static_cast<Kind*>(Booster(type)); }
    // Puts row 0 above the view: its bubbles are on the board but not visible.
    void HideRowZero() {
        const float h = board.layout.TileHeight;
        // The top of the view is put midway between the lower edges of rows 0 and 1. With centres
        // at 5 and 4 and tiles 1 high, 4.5 - 0.5 = 4: below row 0's lower edge at 4.5 and above
        // row 1's at 3.5, so row 0 is wholly out of view while row 1 still reaches in.
        GameScreen::baseOrthographicSize = (CellCentre(0, 0).y + CellCentre(1, 0).y) * 0.5f - h * 0.5f;
    }
    // Keeps the list's order and any repeats, so comparing the result also checks the sequence.
    static std::vector<std::pair<int, int>> Cells(const std::vector<Bubble*>& list) {
        std::vector<std::pair<int, int>> out;
        for (const Bubble* b : list) out.emplace_back(b->Row, b->Column);
        return out;
    }
};

TEST_F(Boosters, TheColourBombTakesTheTouchedKindThatIsInView) {
    Build(R"(
R B R G K
 G R C B
R Sb B Sb I
 I Sb G R
)");
    // The chameleon is red for now: it counts as red.
    auto* chameleon = static_cast<BlockerChameleonBubble*>(level().GetTile(1, 2));
    chameleon->Type = ColorBubbleType::Red;
    HideRowZero();
    auto* bomb = Load<IGBColorBombBubble>(IGBBubbleType::ColorBomb);
    // The touched bubble is handed to the resolver directly, so no flight plays a part. The reds
    // at (0, 0) and (0, 2) are missing from the first list because row 0 is above the view. A
    // touched special is left out of its list, while a touched blocker is part of its own.
    const struct {
        const char* name;
        int row, column;  // the touched bubble
        std::vector<std::pair<int, int>> taken;  // without the bomb
    } cases[] = {
        {"red: the red in view, chameleons included", 2, 0, {{1, 1}, {1, 2}, {2, 0}, {3, 3}}},
        {"a special: the others of its kind, not itself", 2, 1, {{2, 3}, {3, 1}}},
        {"a blocker: the blockers of its kind", 2, 4, {{2, 4}, {3, 0}}},
        {"a collectable: nothing", 0, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bubble* touched = level().GetTile(c.row, c.column);
        ASSERT_NE(touched, nullptr);
        EXPECT_EQ(Cells(bomb->Resolve(level(), nullptr, touched)), c.taken) << "the aim's preview leaves the bomb out";
        const auto fired = bomb->Resolve(level(), bomb, touched);
        ASSERT_FALSE(fired.empty());
        EXPECT_EQ(fired.back(), bomb) << "a shot bomb takes itself last";
        // For red that is 4 + 1 = 5; for the collectable the bomb goes alone, 0 + 1 = 1.
        EXPECT_EQ(fired.size(), c.taken.size() + 1);
    }
}

TEST_F(Boosters, AColourBombOnASpecialSetsTheOthersOfItsKindOff) {
    Build(R"(
G G G G G G G
 Y Sb Y Y Y Sb
. . . . . . .
)");
    Bubble* other = level().GetTile(1, 5);
    IGBBubble* bomb = Booster(IGBBubbleType::ColorBomb);
    Shoot(bomb, {Launcher(), CellCentre(2, 1)}, {level().GetTile(1, 1)});
    Quiet();
    EXPECT_FALSE(other->GetGameObject()->ActiveInHierarchy()) << "the other bomb went off\n" << Print();
    // Cells (1, 4) and (0, 6) both touch the bomb at (1, 5) and neither touches the struck one at
    // (1, 1), so their loss points to the second blast.
    EXPECT_EQ(level().GetTile(1, 4), nullptr) << "and took its neighbours";
    EXPECT_EQ(level().GetTile(0, 6), nullptr);
    EXPECT_GE(Played("ColorBomb"), 1);
}

TEST_F(Boosters, TheRainbowTakesEveryClusterBesideItWholeAndEachBubbleOnce) {
    Build(R"(
R R . B G
 R . . .
)");
    Bubble* rainbow = Booster(IGBBubbleType::RainbowBubble);
    // Beside (0, 2): the red three on the left, the blue one on the right; green is not beside it.
    std::vector<std::pair<int, int>> preview = Cells(IGBRainbowBubble::getAOEBubbles(level(), 0, 2));
    // Sorted because the order in which the clusters are walked is not part of the rule.
    std::sort(preview.begin(), preview.end());
    EXPECT_EQ(preview, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 3}, {1, 0}}));
    const int before = logic->gameState->Score;
    Shoot(rainbow, {Launcher(), CellCentre(0, 2)}, {level().GetTile(0, 1)});
    Quiet();
    for (const auto& [r, c] : preview) EXPECT_EQ(level().GetTile(r, c), nullptr) << r << "," << c;
    EXPECT_NE(level().GetTile(0, 4), nullptr);
    // (1, 0) touches both (0, 0) and (0, 1), so a walk through the cluster can reach it twice. The
    // four bubbles must still give four scores plus the rainbow's own; a repeat would make it
    // five.
    EXPECT_EQ(logic->gameState->Score - before, 4 * config.ScoreIGBBubble + rainbow->score) << "each bubble scored once";
    EXPECT_GE(Played("RainbowBubble"), 1);
}

TEST_F(Boosters, AHorizontalBombInAnOddRowTakesThatRowOnly) {
    Build(R"(
R G B Y P R G
 G B Y P R G
B Y P R G B Y
 . . . . . .
)");
    auto* bomb = Load<IGBHorizontalBombBubble>(IGBBubbleType::HorizontalBomb);
    // The bomb is not flown to the board. Its cell is set by hand, as that is where Resolve gets
    // the row from when no touched bubble is passed.
    bomb->Row = 1;
    bomb->Column = 3;
    const auto list = bomb->Resolve(level(), bomb, nullptr);
    ASSERT_EQ(list.size(), 7u) << "the six of row 1, then the bomb";
    // The loop stops before the last entry, the bomb. Row 1 is filled from column 0 to 5 without
    // gaps, so an entry's index is also its column.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        EXPECT_EQ(list[i]->Row, 1);
        EXPECT_EQ(list[i]->Column, static_cast<int>(i)) << "left to right";
    }
    EXPECT_EQ(list.back(), bomb);
    // The preview names all ten cells of an odd row with their centres, occupied or not.
    const auto cells = IGBHorizontalBombBubble::getAOEEmptyTilesForPosition(*logic, 1, 3);
    ASSERT_EQ(cells.size(), 10u);
    // Column 9 lies beyond the six bubbles of row 1, so this checks the centre of an empty cell.
    EXPECT_NEAR(cells[9].Position.x, CellCentre(1, 9).x, 1e-4f);
    EXPECT_EQ(IGBHorizontalBombBubble::getAOEEmptyTilesForPosition(*logic, 0, 3).size(), 11u);
}

TEST_F(Boosters, TheBeamsBandGoesAtOnceThenItsClipPlaysAndItGoesBackToItsPool) {
    Build(R"(
G B Y P G
 . . . .
)");
    auto* beam = Load<IGBBeamBubble>(IGBBubbleType::Beam);
    std::vector<Bubble*> band{level().GetTile(0, 1), level().GetTile(0, 2), level().GetTile(0, 3)};
    // The beam's own Shoot is called below, not the fixture's helper, so the test marks the turn
    // as running itself.
    logic->currentTurnActive = true;
    const uint64_t fired = rig.Frame();
    const int beams = Played("Beam");
    beam->Shoot({Launcher(), CellCentre(1, 2)}, band);
    EXPECT_EQ(beam->animator->Current(0)->clip, beam->shoot.name);
    EXPECT_EQ(Played("Beam"), beams + 1);
    Departures d(band);
    rig.Step();
    d.Check(rig.Frame());
    for (uint64_t f : d.frames) EXPECT_EQ(f, fired + 1) << "the band goes at once";
    EXPECT_TRUE(beam->GetGameObject()->ActiveSelf()) << "the clip still plays";
    rig.StepSeconds(beam->shoot.duration);
    EXPECT_FALSE(beam->GetGameObject()->ActiveSelf()) << "back in its pool after the clip";
}

TEST_F(Boosters, TheHammerStrikesWhereTheBoosterLandsAndTheBoosterGoesBackAfterIt) {
    Build(R"(
G B Y P G
 . . . .
)");
    IGBBubble* tap = Booster(IGBBubbleType::TapAndBlast);
    auto* hammer = tap->GetGameObject()->GetComponent<HammerAnim>();
    ASSERT_NE(hammer, nullptr);
    EXPECT_FALSE(hammer->explosionAnimator->GetGameObject()->ActiveSelf()) << "loaded: the booster's own look";
    EXPECT_TRUE(hammer->GOBubbleAnimator->ActiveSelf());
    Bubble* target = level().GetTile(0, 2);
    logic->currentTurnActive = true;
    tap->Shoot({Launcher(), CellCentre(1, 2)}, {target});
    // The path ends at the cell below, (1, 2), but the booster stands on its target as soon as
    // Shoot returns: there is no flight to wait for.
    EXPECT_EQ(tap->GetGameObject()->Position(), target->GetGameObject()->Position());
    EXPECT_TRUE(hammer->explosionAnimator->GetGameObject()->ActiveSelf()) << "the hammer shows";
    EXPECT_FALSE(hammer->GOBubbleAnimator->ActiveSelf());
    EXPECT_EQ(hammer->explosionAnimator->Current(0)->clip, hammer->explosionAnimation.name);
    // The two steps bracket the blow: 0.39 s is just short of it, and 0.39 + 0.05 = 0.44 s is just
    // past it.
    rig.StepSeconds(0.39);
    EXPECT_TRUE(target->GetGameObject()->ActiveInHierarchy()) << "the blow falls at 0.4 s";
    rig.StepSeconds(0.05);
    EXPECT_FALSE(target->GetGameObject()->ActiveInHierarchy());
    Quiet();
    EXPECT_FALSE(tap->GetGameObject()->ActiveSelf()) << "back in its pool after the strike";
    // Taken again, it starts with its own look.
    IGBBubble* again = Booster(IGBBubbleType::TapAndBlast);
    // The pool hands out the same object, so hammer still points to the right component, and
    // anything the first strike left switched on would show in the next two checks.
    EXPECT_EQ(again, tap);
    EXPECT_FALSE(hammer->explosionAnimator->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(hammer->GOBubbleAnimator->ActiveSelf());
}

TEST_F(Boosters, TheHooksClawOpensAtTakeOffGripsOnArrivalAndItsChainFollows) {
    Build(R"(
G B Y P G
 . . . .
)");
    auto* hook = Load<IGBHook>(IGBBubbleType::Hook);
    engine::GameObject* claw = hook->sprite.Get();
    engine::LineRenderer* chain = hook->line.Get();
    EXPECT_FALSE(claw->ActiveSelf());
    EXPECT_FALSE(chain->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(hook->skeletonObject->ActiveSelf());
    // Straight up: the claw opens to -30 at take-off.
    Bubble* target = level().GetTile(0, 2);
    // The start has the target's x, so the flight is vertical and the claw's angle comes from its
    // opening alone.
    const engine::Vec3 start{target->GetGameObject()->Position().x, Launcher().y, 0};
    hook->GetGameObject()->SetPosition(start);
    logic->currentTurnActive = true;
    hook->Shoot({start, target->GetGameObject()->Position()}, {target});
    EXPECT_TRUE(claw->ActiveSelf());
    EXPECT_FALSE(hook->skeletonObject->ActiveSelf());
    ASSERT_TRUE(chain->GetGameObject()->ActiveSelf());
    rig.StepSeconds(0.12);
    EXPECT_NEAR(claw->LocalRotationZ(), -30, 1e-3f);
    // The chain runs from where the flight began to the hook, every frame.
    for (int i = 0; i < 5; ++i) {
        rig.Step();
        // Read after each single step, so the chain's end has to follow the hook within the same
        // frame; one that lagged a frame would trail behind it.
        ASSERT_EQ(chain->PositionCount(), 2);
        EXPECT_NEAR(chain->Points()[0].y, start.y, 1e-4f);
        EXPECT_NEAR(chain->Points()[1].y, hook->GetGameObject()->Position().y, 1e-4f);
    }
    // It arrives (0.3 s at least), then turns onto the target and grips.
    rig.StepSeconds(0.5);
    EXPECT_NEAR(claw->LocalRotationZ(), 0, 1e-3f);
    EXPECT_NEAR(claw->LocalPosition().y, -0.25f, 1e-4f);
    EXPECT_GE(Played("Whoosh1"), 1);
    EXPECT_NEAR(IGBHook::ChainAngle({0, 0, 0}, {1, 1, 0}), 45, 1e-3f);
}

TEST_F(Boosters, AHookedCollectableLeavesAtOnceAndIsNotQueued) {
    Build(R"(
G K Y P G
 . . . .
)");
    IGBBubble* hook = Booster(IGBBubbleType::Hook);
    Bubble* recipe = level().GetTile(0, 1);
    // The launcher is put by hand into the state of holding a hook in use, because the booster did
    // not come through the usual activation.
    launcher->currentBubble = hook;
    launcher->IsIGBActive = true;
    launcher->inGameBoosterType = IGBBubbleType::Hook;
    // The count before the shot: the hook must neither use up a shot nor add the collectable as a
    // new one.
    const int shots = launcher->NumBubblesLeft;
    Shoot(hook, {Launcher(), recipe->GetGameObject()->Position()}, {recipe});
    rig.Step();
    EXPECT_FALSE(recipe->GetGameObject()->ActiveInHierarchy()) << "collected at take-off";
    Quiet();
    EXPECT_NE(launcher->primaryBubble.Get(), recipe);
    EXPECT_EQ(launcher->NumBubblesLeft, shots) << "nothing joins the queue";
}

}  // namespace
