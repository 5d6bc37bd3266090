// Timed steps of a turn that wait on a pooled object: when the object goes back to its pool and is
// handed out again before its step is due, the step leaves the object's new use alone and the turn
// still completes.

#include <gtest/gtest.h>

#include <functional>

#include "game/board/BubbleCover.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

// The shot at (1, 0) pops (0, 0) and (0, 1) in the first ring and (0, 2) last; the last one's step
// also starts the floating pass, which must still run.
constexpr const char* kRedRow = "R R R G\n . . .\n";

class TurnReuse : public TurnFixture {
protected:
    // Back to its pool and out again: the same object, on its next use.
    static engine::GameObject* Recycle(engine::GameObject* object) {
        auto* pooled = object->GetComponent<PooledObject>();
        EXPECT_NE(pooled, nullptr);
        ObjectPool* pool = pooled->Pool.Get();
        pool->ReturnObject(object);
        engine::GameObject* again = pool->GetObject();
        EXPECT_EQ(again, object) << "the last one returned comes out first";
        return again;
    }

    // A red shot lands at (1, 0) under kRedRow; the cluster's steps are pending. Returns the
    // row-0 bubble at `column`.
    engine::GameObject* AfterLanding(int column) {
        Fire(ColorBubbleType::Red, 0, 0, 1, 0);
        rig.Step(FlightFrames(1, 0));
        return level().GetTile(0, column)->GetGameObject();
    }

    engine::GameObject* CoverOf(Bubble* bubble) {
        for (engine::GameObject* child : bubble->GetGameObject()->Children())
            if (child->GetComponent<BubbleCover>()) return child;
        return nullptr;
    }
};

TEST_F(TurnReuse, AStepDueForAnEarlierUseLeavesTheObjectAlone) {
    struct Case {
        const char* name;
        const char* picture;
        // Starts the turn and returns the object whose step is now pending.
        std::function<engine::GameObject*()> start;
        const char* after;  // the board once the turn is over
    };
    const Case cases[] = {
        {"ring step of the last cluster member", kRedRow, [this] { return AfterLanding(2); }, ". . . G\n . . .\n"},
        {"ring step of a first-ring member", kRedRow, [this] { return AfterLanding(1); }, ". . . G\n . . .\n"},
        // A touched cloud breaks 0.1 s after the landing.
        {"cover break", "G Bc G G\n . . .\n",
         [this] {
             Bubble* clouded = level().GetTile(0, 1);
             Fire(ColorBubbleType::Red, 0, 1, 1, 1);
             rig.Step(FlightFrames(1, 1));
             return CoverOf(clouded);
         },
         "G B G G\n . R .\n"},
        // The hammer's blow falls 0.4 s after the tap; a target taken for another use is spared.
        {"tap-and-blast target", "G B Y P G\n . . . .\n",
         [this] {
             IGBBubble* hammer = Booster(IGBBubbleType::TapAndBlast);
             std::vector<Bubble*> hit{level().GetTile(0, 1), level().GetTile(0, 2), level().GetTile(0, 3),
                                      hammer};
             logic->currentTurnActive = true;
             hammer->Shoot({Launcher(), CellCentre(1, 1)}, hit);
             rig.Step();
             return level().GetTile(0, 2)->GetGameObject();
         },
         "G . . . G\n . . . .\n"},
        // A hammer taken for another use strikes nothing, and its targets are free again.
        {"tap-and-blast hammer", "G B Y P G\n . . . .\n",
         [this] {
             IGBBubble* hammer = Booster(IGBBubbleType::TapAndBlast);
             std::vector<Bubble*> hit{level().GetTile(0, 1), level().GetTile(0, 2), hammer};
             hammer->Shoot({Launcher(), CellCentre(1, 1)}, hit);
             rig.Step();
             return hammer->GetGameObject();
         },
         "G B Y P G\n . . . .\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.picture);
        engine::GameObject* pending = c.start();
        ASSERT_NE(pending, nullptr);
        engine::GameObject* reused = Recycle(pending);
        Quiet();

        EXPECT_TRUE(reused->ActiveSelf()) << "the new use was ended by the old one's step";
        EXPECT_EQ(reused->Parent(), reused->GetComponent<PooledObject>()->Pool->GetGameObject());
        if (auto* bubble = reused->GetComponent<Bubble>()) {
            EXPECT_FALSE(bubble->IsBeingDestroyed);
        }
        EXPECT_EQ(Print(), c.after);
        for (const auto& row : level().Tiles)
            for (const auto& cell : row)
                if (const Bubble* b = cell.Get()) {
                    EXPECT_FALSE(b->IsBeingDestroyed) << "a cell is still marked";
                }
        EXPECT_EQ(logic->countCluster, 0);
    }
}

// The floating pass of the recycled last member still ends the turn, once.
TEST_F(TurnReuse, TheTurnCompletesOnceWhenItsLastRingStepIsSkipped) {
    Build(kRedRow);
    EventLog events(rig);
    Recycle(AfterLanding(2));
    Quiet();
    EXPECT_EQ(events.Count("turn"), 1);
    EXPECT_EQ(events.Count("bubble"), 3) << "the shot and the first ring";
    EXPECT_FALSE(logic->currentTurnActive);
}

}  // namespace
