// What a landed shot destroys: its cluster in rings, covers, islands that lost the top row, and
// webs; with the events and the one completion of its turn.

#include <gtest/gtest.h>

#include "game/board/BlockerSpiderWeb.h"
#include "game/board/BubbleCover.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

class TurnDestruction : public TurnFixture {};

// The shot lands at (1, 1) with six red neighbours: a cluster of 7. The greens of row 2 then
// hang on nothing.
constexpr const char* kSevenAndTwoHanging = R"(
G R R G
 R . R
G R R G
)";

TEST_F(TurnDestruction, AClusterOfSevenGoesInRingsEveryFiftyMillisecondsAndItsIslandsDropAfter) {
    Build(kSevenAndTwoHanging);
    EventLog events(rig);
    Fire(ColorBubbleType::Red, 0, 1, 1, 1);
    const uint64_t landing = static_cast<uint64_t>(FlightFrames(1, 1));
    Quiet();

    // Bubble i goes 0.015 + 0.05 i s after the landing; frames start moving the frame after.
    std::vector<uint64_t> want;
    for (int i = 0; i < 7; ++i)
        want.push_back(landing + static_cast<uint64_t>(std::ceil((0.015 + 0.05 * i) * 60 - 1e-6)));
    const std::vector<uint64_t> got = events.Frames("bubble");
    ASSERT_EQ(got.size(), 9u) << "7 popped and 2 dropped";
    EXPECT_EQ(std::vector<uint64_t>(got.begin(), got.begin() + 7), want);
    // The pass starts with the last pop and drops 0.04 s later.
    const uint64_t drop = want.back() + static_cast<uint64_t>(std::ceil(0.04 * 60));
    EXPECT_EQ(got[7], drop);
    EXPECT_EQ(got[8], drop);

    EXPECT_EQ(events.Count("turn"), 1);
    EXPECT_EQ(events.entries.back().what, "turn");
    EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 0);
    EXPECT_EQ(Print(), "G . . G\n . . .\n. . . .\n");
    // 7 x 10 popped, 2 x 50 dropped.
    EXPECT_EQ(logic->gameState->Score, 170);
    EXPECT_EQ(logic->countCluster, 0);
    EXPECT_EQ(GameLogic::burstBubbleCount, 1);
}

TEST_F(TurnDestruction, TheRingOrderStartsAtTheShotAndSpreadsOutwards) {
    Build(R"(
R R R R R
 R R R R
R R . B B
)");
    Fire(ColorBubbleType::Red, 1, 1, 2, 2);
    std::vector<Bubble*> cluster;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            if (auto* b = dynamic_cast<ColorBubble*>(level().GetTile(r, c)); b && b->Type == ColorBubbleType::Red)
                cluster.push_back(b);
    rig.Step(FlightFrames(2, 2));
    // Each member's distance from the shot never shrinks along the order.
    Bubble* shot = launcher->LastShotBubble.Get();
    ASSERT_NE(shot, nullptr);
    std::vector<Bubble*> reversed(cluster.rbegin(), cluster.rend());
    reversed.push_back(shot);
    const auto order = logic->SimulatedRingExplodeBubbles(reversed);
    ASSERT_EQ(order.size(), reversed.size());
    EXPECT_EQ(order.front(), shot);
    int lastRing = 0;
    for (Bubble* b : order) {
        int ring = -1;
        for (int i = 0; i < 10 && ring < 0; ++i) {
            const auto members = LevelUtils::GetRing(level(), shot, i);
            if (std::find(members.begin(), members.end(), b) != members.end()) ring = i;
        }
        EXPECT_GE(ring, lastRing);
        lastRing = ring;
    }
    Quiet();
}

TEST_F(TurnDestruction, ATallClusterBeyondTwentyRingsIsStillDestroyedWhole) {
    // A single red column 30 rows deep under the shot's cell.
    std::string picture = "R . . .\n";
    for (int r = 1; r < 30; ++r) picture += (r & 1) ? " R . .\n" : "R . . .\n";
    Build(picture);
    Fire(ColorBubbleType::Red, 0, 0, 0, 1);
    Quiet(3000);
    EXPECT_EQ(rig.CountLogs("This should never happen"), 0);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(level().GetTile(r, c), nullptr) << r << "," << c;
}

struct CoverCase {
    const char* name;
    const char* picture;
    // The touched bubble at (0, 1) afterwards.
    bool touchedStays;
    CoverType coverAfter;
};

TEST_F(TurnDestruction, CoversBreakBeforeTheBubbleTheyCover) {
    const CoverCase cases[] = {
        // Ice in the cluster: only the ice breaks, the bubble stays.
        {"ice in a cluster", "G Ri R G\n . . .\n", true, CoverType::None},
        // A cloud in the cluster: the cloud breaks and the bubble pops with the rest.
        {"cloud in a cluster", "G Rc R G\n . . .\n", false, CoverType::None},
        // A touched cloud of another colour: the cloud breaks, the bubble stays.
        {"touched cloud of another colour", "G Bc G G\n . . .\n", true, CoverType::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.picture);
        Fire(ColorBubbleType::Red, 0, 1, 1, 1);
        Quiet();
        Bubble* touched = level().GetTile(0, 1);
        EXPECT_EQ(touched != nullptr, c.touchedStays);
        if (auto* colour = dynamic_cast<ColorBubble*>(touched)) {
            EXPECT_EQ(colour->CoverType, c.coverAfter);
            EXPECT_FALSE(colour->IsBeingDestroyed);
            int covers = 0;
            for (engine::GameObject* child : colour->GetGameObject()->Children())
                covers += child->GetComponent<BubbleCover>() ? 1 : 0;
            EXPECT_EQ(covers, 0) << "the cover went back to its pool";
        }
        EXPECT_EQ(logic->countCluster, 0);
        EXPECT_FALSE(logic->currentTurnActive);
    }
}

struct WebCase {
    const char* name;
    const char* picture;
    const char* after;
};

TEST_F(TurnDestruction, WebsHoldAGroupUpButNeverALoneBubble) {
    const WebCase cases[] = {
        // The shot pops the three reds; the webbed green pair below stays hanging.
        {"a webbed pair holds", "R R . B\n G . .\nGw . . .\n", ". . . B\n G . .\nGw . . .\n"},
        {"a lone webbed bubble falls", "R R . B\n Gw . .\n", ". . . B\n . . .\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.picture);
        Fire(ColorBubbleType::Red, 0, 1, 0, 2);
        Quiet();
        EXPECT_EQ(Print(), c.after);
        EXPECT_EQ(logic->countCluster, 0);
        EXPECT_FALSE(logic->currentTurnActive);
    }
}

TEST_F(TurnDestruction, AWebCellPopsWithStickyInsteadOfFalling) {
    Build(R"(
R R B B
 W . .
)");
    Fire(ColorBubbleType::Red, 0, 1, 1, 1);
    Quiet();
    EXPECT_EQ(level().GetTile(1, 0), nullptr);
    bool sticky = false;
    for (const auto& s : SoundPlayer::Played()) sticky |= s.name == "Sticky";
    EXPECT_TRUE(sticky);
    EXPECT_EQ(logic->countCluster, 0);
    EXPECT_FALSE(logic->currentTurnActive);
}

TEST_F(TurnDestruction, ADestroyedBubbleLosesItsWeb) {
    Build(R"(
G Rw R G
 . . .
)");
    Bubble* webbed = level().GetTile(0, 1);
    engine::GameObject* web = nullptr;
    for (engine::GameObject* child : webbed->GetGameObject()->Children())
        if (child->GetComponent<BlockerSpiderWeb>()) web = child;
    ASSERT_NE(web, nullptr);
    Fire(ColorBubbleType::Red, 0, 1, 1, 1);
    Quiet();
    EXPECT_EQ(level().GetTile(0, 1), nullptr);
    EXPECT_FALSE(webbed->hasSpiderWeb);
    EXPECT_FALSE(web->ActiveInHierarchy()) << "the web went back to its pool";
}

TEST_F(TurnDestruction, EveryShotCompletesExactlyOneTurnAndALateGateCallOnlyRepeatsTheGoalTest) {
    Build(kSevenAndTwoHanging);
    EventLog events(rig);
    Fire(ColorBubbleType::Red, 0, 1, 1, 1);
    Quiet();
    ASSERT_EQ(events.Count("turn"), 1);
    // The bubbles come first, the turn last.
    EXPECT_EQ(events.entries.back().what, "turn");
    EXPECT_EQ(rig.CountLogs("Turn: 1 completed"), 1);
    EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 0);

    logic->checkTurnCompletion();
    EXPECT_EQ(events.Count("turn"), 1);
    EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 1);
}

TEST_F(TurnDestruction, TheEventsComeAsBubblesThenCollectablesThenOneCompletedTurn) {
    Build(R"(
R R . G
 K . .
)");
    EventLog events(rig);
    Fire(ColorBubbleType::Red, 0, 1, 0, 2);
    Quiet();
    std::vector<std::string> order;
    for (const auto& e : events.entries) order.push_back(e.what);
    EXPECT_EQ(order, (std::vector<std::string>{"bubble", "bubble", "bubble", "collectable", "turn"}));
    // A falling collectable counts when its fall starts.
    EXPECT_EQ(events.Frames("collectable").front(),
              events.Frames("bubble").back() + static_cast<uint64_t>(std::ceil(0.04 * 60)));
    EXPECT_EQ(logic->gameState->Collected(CollectableBubbleType::Recipe), 1);
    EXPECT_EQ(level().GetTile(1, 0), nullptr);
}

}  // namespace
