// The shot's branches: the charged shot, the in-game boosters (their holds, the top-row rule,
// beam, tap-and-blast and hook), and specials caught by the shot.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/board/BlockerSpiderWeb.h"
#include "game/board/BubblePool.h"
#include "game/board/ObjectPool.h"
#include "game/play/ChargedShot.h"
#include "game/play/IGBBubble.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::Departures;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

// Fires charged shots, boosters and a plain shot at small boards built from text pictures, and
// checks which bubbles go and, where timing matters, in which frame. A test builds the board,
// makes the projectile, sends it off with its path and the bubbles it touches, then steps the rig
// until the board has settled. Tests that follow a bubble past its removal take its pointer before
// the shot, since its cell is empty afterwards. Expected frames are seconds times 60, rounded up,
// counted from the landing or from the firing.
class TurnBranch : public TurnFixture {};

constexpr const char* kRow = R"(
G B Y P G
 . . . .
)";

// The shot is an ordinary red bubble with a ChargedShot component added, and the launcher's
// equipped flag is set by hand because the bubble does not come from the launcher. The flag must
// be down again once the shot has gone.
TEST_F(TurnBranch, AChargedShotIsHeldOneAndAHalfSecondsThenGoesAtOnce) {
    Build(kRow);
    engine::GameObject* object = board.factory->CreateBubbleWithColor(ColorBubbleType::Red);
    object->AddComponent<ChargedShot>();
    auto* shot = object->GetComponent<Bubble>();
    object->SetPosition(Launcher());
    launcher->isChargedShotEquipped = true;
    const std::vector<engine::Vec3> path{Launcher(), CellCentre(1, 1)};
    Shoot(shot, path, {level().GetTile(0, 1)});
    const uint64_t landing = static_cast<uint64_t>(FlightFrames(1, 1));
    Departures d({shot});
    Watch(d);
    bool charge = false;
    for (const auto& s : SoundPlayer::Played()) charge |= s.name == "ChargeShot";
    EXPECT_TRUE(charge);
    EXPECT_EQ(screen->counts.moveNeighboursCalls, 0) << "the charged shot does not shake the board";
    // 90 frames held, then one more for the explosion step.
    EXPECT_EQ(d.frames[0], landing + 90 + 1);
    EXPECT_FALSE(launcher->isChargedShotEquipped);
    EXPECT_EQ(shot->score, config.ScoreChargedShotBubble);
}

// The hit cell holds the bubble handed over as touched, while the to cell is where the booster
// lands. A targetsStep of 0 means the targets leave in the same frame.
struct HoldCase {
    const char* name;
    IGBBubbleType type;
    const char* picture;
    int hitRow, hitColumn, toRow, toColumn;
    std::vector<std::pair<int, int>> targets;  // in the order they go
    int holdFrames;       // before the targets go
    float targetsStep;    // between two targets after the hold
};

// The cases differ in what picks the targets. The horizontal bomb touches (0, 3) but clears row 1,
// where it lands; the colour bomb goes by the touched blue; the rainbow at (1, 1) takes the blue
// and the yellow above it, each a cluster of one.
TEST_F(TurnBranch, BoostersHoldTheirTargetsAsTheirKindSays) {
    const HoldCase cases[] = {
        {"horizontal bomb: its row, left to right", IGBBubbleType::HorizontalBomb, "G B Y P G\n R G B .\n", 0, 3, 1, 3,
         {{1, 0}, {1, 1}, {1, 2}}, 18, 0.05f},
        {"colour bomb: the touched colour, all at once", IGBBubbleType::ColorBomb, "G B Y B G\n . . . .\n", 0, 1, 1, 1,
         {{0, 1}, {0, 3}}, 18, 0},
        {"rainbow: the clusters beside it, up-left first", IGBBubbleType::RainbowBubble, kRow, 0, 1, 1, 1,
         {{0, 1}, {0, 2}}, 0, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.picture);
        IGBBubble* booster = Booster(c.type);
        std::vector<Bubble*> targets;
        for (const auto& [r, col] : c.targets) targets.push_back(level().GetTile(r, col));
        const uint64_t landing = rig.Frame() + static_cast<uint64_t>(FlightFrames(c.toRow, c.toColumn));
        Shoot(booster, {Launcher(), CellCentre(c.toRow, c.toColumn)}, {level().GetTile(c.hitRow, c.hitColumn)});
        Departures d(targets);
        Watch(d);
        for (size_t i = 0; i < targets.size(); ++i) {
            // For the horizontal bomb's third target this gives 18 / 60 + 0.015 + 0.05 x 2 = 0.415
            // s, or 24.9 frames, so it goes 25 frames after the landing; its first goes after 19.
            // The 1e-6 stops a product a hair above a whole number from rounding up a frame too
            // far.
            const double at = c.holdFrames / 60.0 + 0.015 + c.targetsStep * static_cast<double>(i);
            EXPECT_EQ(d.frames[i], landing + static_cast<uint64_t>(std::ceil(at * 60 - 1e-6))) << i;
            EXPECT_EQ(targets[i]->score, config.ScoreIGBBubble);
        }
        EXPECT_FALSE(booster->GetGameObject()->ActiveInHierarchy()) << "the booster is used up";
        EXPECT_FALSE(logic->didBubbleCollideWithTop);
        EXPECT_EQ(logic->countCluster, 0);
    }
}

// The path ends midway between two empty cells of row 0 and the touched list is empty, so the
// colour can come only from the row itself. Its last bubble is the yellow at (0, 5); the green and
// the blue must stay.
TEST_F(TurnBranch, ABoosterThatReachedTheTopLineTakesTheLastBubbleOfRowZeroAsTouched) {
    Build(R"(
G . B . . Y .
 . . . . . .
)");
    IGBBubble* booster = Booster(IGBBubbleType::ColorBomb);
    Shoot(booster, {Launcher(), (CellCentre(0, 3) + CellCentre(0, 4)) * 0.5f}, {});
    Quiet();
    EXPECT_EQ(level().GetTile(0, 5), nullptr) << "the colour bomb took the yellow it was handed";
    EXPECT_NE(level().GetTile(0, 0), nullptr);
    EXPECT_NE(level().GetTile(0, 2), nullptr);
}

// Neither booster has a flight to wait for, so times count from the firing. The beam's three
// targets go together after 1 frame; tap and blast takes them after 25, 28 and 31.
TEST_F(TurnBranch, TheBeamGoesAtOnceAndTapAndBlastAfterItsHammer) {
    const struct {
        const char* name;
        IGBBubbleType type;
        double first;  // s after firing
        double step;
    } cases[] = {
        {"beam", IGBBubbleType::Beam, 0.015, 0},
        {"tap and blast", IGBBubbleType::TapAndBlast, 0.4 + 0.015, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kRow);
        IGBBubble* booster = Booster(c.type);
        std::vector<Bubble*> targets{level().GetTile(0, 1), level().GetTile(0, 2), level().GetTile(0, 3)};
        // One already on its way out is not taken twice.
        level().GetTile(0, 4)->IsBeingDestroyed = true;
        std::vector<Bubble*> collided = targets;
        collided.push_back(level().GetTile(0, 4));
        collided.push_back(booster);
        // The booster's own Shoot is called here, so the test marks the turn active itself.
        logic->currentTurnActive = true;
        const uint64_t fired = rig.Frame();
        booster->Shoot({Launcher(), CellCentre(1, 1)}, collided);
        // Lowered before a frame has run, so the bubble survives only if Shoot itself left it out
        // of the targets.
        level().GetTile(0, 4)->IsBeingDestroyed = false;
        Departures d(targets);
        Watch(d);
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(d.frames[i], fired + static_cast<uint64_t>(std::ceil((c.first + c.step * i) * 60 - 1e-6))) << i;
        EXPECT_NE(level().GetTile(0, 4), nullptr);
        EXPECT_EQ(logic->countCluster, 0);
    }
}

// Both parts use one board, so the webbed bubble is hooked from a row that has already lost its
// iron.
TEST_F(TurnBranch, TheHookExplodesIronAtOnceAndPullsOtherBubblesOutWithoutTheirWeb) {
    Build(R"(
G I Bw Y
 . . .
)");
    {
        SCOPED_TRACE("iron");
        IGBBubble* hook = Booster(IGBBubbleType::Hook);
        Bubble* iron = level().GetTile(0, 1);
        logic->currentTurnActive = true;
        const uint64_t fired = rig.Frame();
        hook->Shoot({Launcher(), iron->GetGameObject()->Position()}, {iron});
        Departures d({iron});
        Watch(d);
        EXPECT_EQ(d.frames[0], fired + 1);
        EXPECT_EQ(level().GetTile(0, 1), nullptr);
    }
    {
        SCOPED_TRACE("webbed bubble");
        IGBBubble* hook = Booster(IGBBubbleType::Hook);
        Bubble* webbed = level().GetTile(0, 2);
        engine::GameObject* web = nullptr;
        for (engine::GameObject* child : webbed->GetGameObject()->Children())
            if (child->GetComponent<BlockerSpiderWeb>()) web = child;
        ASSERT_NE(web, nullptr);
        logic->currentTurnActive = true;
        hook->GetGameObject()->SetPosition(Launcher());
        const engine::Vec3 start = webbed->GetGameObject()->Position();
        hook->Shoot({Launcher(), start}, {webbed});
        // No frame has run since Shoot, so the web must come off within the call, before the pull
        // begins.
        EXPECT_FALSE(webbed->hasSpiderWeb);
        EXPECT_FALSE(web->ActiveInHierarchy());
        // Going out takes at least 0.3 s: the bubble is still where it hung.
        rig.StepSeconds(0.29);
        EXPECT_EQ(webbed->GetGameObject()->Position().y, start.y);
        EXPECT_EQ(level().GetTile(0, 2), webbed);
        Quiet();
        EXPECT_EQ(level().GetTile(0, 2), nullptr) << "hooked out of its cell";
        EXPECT_NEAR(webbed->GetGameObject()->Position().y, Launcher().y, 1e-3f) << "pulled back with the hook";
    }
}

// The landing cell (0, 2) lies between the red at (0, 1) and the bomb at (0, 3), so one shot
// starts both a cluster of three and a blast that reaches the shot too. The turn must still
// complete once, with countCluster back at 0.
TEST_F(TurnBranch, AShotTouchingABombSetsItOffAndStillPopsItsMatch) {
    Build(R"(
R R . Sb G
 . . . .
)");
    EventLog events(rig);
    Bubble* bomb = level().GetTile(0, 3);
    Fire(ColorBubbleType::Red, 0, 1, 0, 2);
    Quiet();
    EXPECT_FALSE(bomb->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(level().GetTile(0, 0), nullptr);
    EXPECT_EQ(level().GetTile(0, 1), nullptr);
    EXPECT_EQ(level().GetTile(0, 4), nullptr) << "the bomb takes its neighbours";
    EXPECT_EQ(events.Count("turn"), 1);
    EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 0);
    EXPECT_EQ(logic->countCluster, 0);
}

}  // namespace
