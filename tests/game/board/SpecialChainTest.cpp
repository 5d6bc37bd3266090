// Specials setting each other off: every one goes off once at the moment its kind gives, every
// bubble scores once, and the turn completes once; work still pending when the gate passes only
// repeats the goal test.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/board/PooledObject.h"
#include "game/board/SBFireCracker.h"
#include "game/board/SpecialBubble.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::Departures;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

class SpecialChain : public TurnFixture {};

// The shot at (2, 1) sets off the bomb; its fourth target, the horizontal bomb, takes row 1 with
// the colour bomb, the fire crackers, the tint bomb and the line blast (pointing down-right).
constexpr const char* kChain = R"(
Y G B P Y G B P Y
 R Sb Sh Sc Sf St Sd1 G
G . B P Y G B P G
)";

TEST_F(SpecialChain, EachSpecialGoesOffOnceWhenItsBranchGivesAndEveryBubbleScoresOnce) {
    Build(kChain);
    EventLog events(rig);
    std::map<SpecialBubble*, uint64_t> wentOff;
    std::map<SpecialBubble*, uint64_t> left;
    std::vector<SpecialBubble*> specials;
    for (int c = 1; c <= 6; ++c) specials.push_back(board.As<SpecialBubble>(1, c));
    const uint64_t landing = rig.Frame() + static_cast<uint64_t>(FlightFrames(2, 1));
    Bubble* shot = Fire(ColorBubbleType::Yellow, 1, 1, 2, 1);

    // Every use of a bubble that sat in the grid during the turn (the repainted ones too; a pool
    // may hand an object out again within the turn), with its points when the use ended.
    struct Use {
        int32_t points = 0;
        bool ended = false;
    };
    std::map<std::pair<Bubble*, uint32_t>, Use> seen{{{shot, PooledObject::UseOf(shot->GetGameObject())}, {}}};
    const auto look = [&] {
        for (auto& [key, use] : seen) {
            if (use.ended) continue;
            const engine::GameObject* o = key.first->GetGameObject();
            const uint32_t now = PooledObject::UseOf(o);
            // Back in its pool and not out again: the points stay with the object until then.
            if (now == key.second || (now == key.second + 1 && !o->ActiveInHierarchy()))
                use.points = key.first->score;
            use.ended = now != key.second;
        }
        for (const auto& row : level().Tiles)
            for (const auto& cell : row)
                if (Bubble* b = cell.Get()) seen.try_emplace({b, PooledObject::UseOf(b->GetGameObject())});
        for (SpecialBubble* s : specials) {
            if (!wentOff.count(s) && s->isResolved) wentOff[s] = rig.Frame();
            if (!left.count(s) && !s->GetGameObject()->ActiveInHierarchy()) left[s] = rig.Frame();
        }
    };
    look();
    for (int i = 0; i < 1800 && !testing_support::IsQuiet(rig, *logic); ++i) {
        rig.Step();
        look();
    }
    ASSERT_TRUE(testing_support::IsQuiet(rig, *logic));

    // The bomb at once; the row's special 0.165 s later (fourth of the bomb's list), at once out;
    // its row 0.3 s after that, 0.05 s apart from the colour bomb on.
    const uint64_t row = After(landing, 0.015 + 0.05 * 3);
    const uint64_t rowGoes = row + 18;
    const uint64_t want[] = {landing, row, rowGoes + 1, rowGoes + 4, rowGoes + 7, rowGoes + 10};
    for (size_t i = 0; i < specials.size(); ++i) {
        SCOPED_TRACE(std::string(ToString(specials[i]->Type)));
        ASSERT_TRUE(wentOff.count(specials[i]));
        EXPECT_EQ(wentOff[specials[i]], want[i]);
        ASSERT_TRUE(left.count(specials[i])) << "it left the board";
    }
    EXPECT_EQ(left[specials[0]], landing);
    EXPECT_EQ(left[specials[1]], row);
    EXPECT_EQ(left[specials[4]], want[4]) << "the tint bomb leaves as it goes off";
    for (const char* sound : {"Bomb", "HorizontalBomb", "ColorBomb", "TintBomb", "DirectionalBlast"})
        EXPECT_EQ(Played(sound), 1) << sound;

    // The line blast leaves at the end of its flight, back to its pool without points.
    std::erase_if(seen, [&](const auto& entry) { return entry.first.first == specials[5]; });
    int32_t scored = 0;
    for (const auto& [key, use] : seen) scored += use.ended ? use.points : 0;
    EXPECT_EQ(logic->gameState->Score, scored) << "each bubble that left added its points once";
    ExpectTurnCompletedOnce(events);
}

TEST_F(SpecialChain, AVolleyStillFlyingWhenTheLastChargeParticleCompletesTheTurnOnlyRepeatsTheGoalTest) {
    // The shot at (1, 1) touches the fire crackers first, then the bomb; the bomb's particle
    // reaches the orb 0.4 s on, before the rockets arrive at 0.5 s.
    Build("G Sf Sb G\n . . .\n");
    EventLog events(rig);
    screen->chargedShotActive = true;
    auto* cracker = board.As<SBFireCracker>(0, 1);
    Fire(ColorBubbleType::Yellow, 0, 1, 1, 1);
    Departures d({cracker});
    Watch(d);
    ASSERT_EQ(events.Frames("turn").size(), 1u);
    EXPECT_LT(events.Frames("turn")[0], d.frames[0]) << "the gate does not wait for the volley";
    EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 1) << "the volley's pass only repeats the goal test";
    EXPECT_EQ(logic->countCluster, 0);
    EXPECT_EQ(Print(), ". . . .\n . . .\n") << "every target went, late or not";
}

}  // namespace
