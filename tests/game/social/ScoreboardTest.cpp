// The scoreboard stand-in: the one entry it shows, and the climb that always ends in its notice.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/social/Scoreboard/Scoreboard.h"
#include "game/social/Scoreboard/ScoreboardManager.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {

// The fixture sets up one board for level 7 with a stored best of 5400. `completes` counts the
// climb notices raised while the test runs.
class ScoreboardTest : public ::testing::Test {
protected:
    ScoreboardTest() {
        engine::PrefsStore::Current().SetInt("level_score_7", 5400);
        engine::GameObject* object = rig.World().CreateObject("Scoreboard");
        object->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({760, 300});
        board = Scoreboard::AttachTo(object);
        // The event is static and the handler captures `this`, so the destructor has to remove it
        // by token. Left in place, it would write to a fixture that is gone when a later test
        // climbs.
        token = Scoreboard::ScoreBoardAnimCompleteEvent.Add([this] { ++completes; });
    }
    ~ScoreboardTest() override { Scoreboard::ScoreBoardAnimCompleteEvent.Remove(token); }

    std::string Score() const { return board->EntryScore() ? board->EntryScore()->GetText() : "<none>"; }
    engine::Vec2 Slot() const { return board->Entry()->AnchoredPosition(); }

    TestRig rig;
    Scoreboard* board = nullptr;
    int completes = 0;
    engine::NoticeToken token = 0;
};

}  // namespace

// Before a climb the entry stands at its old rank but already shows the stored best: a first win's
// entry must never read "0" while it slides in and climbs.
TEST_F(ScoreboardTest, LoadShowsTheStoredBestAtTheTopOrAtTheOldRankBeforeAClimb) {
    struct Case {
        bool animate;
        int stored;
        int old;
        const char* score;
        engine::Vec2 slot;
    };
    // In the third case an old score of 0 must still show 5400; in the last nothing is stored, so
    // the old 3100 shows instead.
    const Case cases[] = {{false, 5400, 3100, "5400", Scoreboard::kTopSlot},
                          {true, 5400, 3100, "5400", Scoreboard::kOldSlot},
                          {true, 5400, 0, "5400", Scoreboard::kOldSlot},
                          {true, 0, 3100, "3100", Scoreboard::kOldSlot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.animate << " " << c.stored << " " << c.old);
        engine::PrefsStore::Current().SetInt("level_score_7", c.stored);
        ScoreboardManager::Instance()->oldScore = c.old;
        // Clearing first makes the count below belong to this round's Load alone.
        rig.ClearLogs();
        board->Load(7, c.animate);
        EXPECT_EQ(rig.CountLogs("Scoreboard: Load called"), 1);
        EXPECT_EQ(Score(), c.score);
        EXPECT_EQ(Slot(), c.slot);
    }
    EXPECT_EQ(Scoreboard::AttachTo(board->GetGameObject()), board) << "one scoreboard per board";
    EXPECT_EQ(board->GetGameObject()->Children().size(), 1u) << "one entry, however often it loads";
}

TEST_F(ScoreboardTest, TheClimbWaitsMovesThenRaisesItsNoticeOnce) {
    ScoreboardManager::Instance()->oldScore = 3100;
    board->Load(7, true);
    board->AnimateScoreBoardItemToPosition();
    // The steps add up to three moments: at 0.15 s still waiting, at 0.35 s between the slots, at
    // 0.6 s arrived.
    rig.StepSeconds(0.15);
    EXPECT_EQ(Slot(), Scoreboard::kOldSlot) << "the entry waits first";
    rig.StepSeconds(0.2);
    EXPECT_GT(Slot().y, Scoreboard::kOldSlot.y);
    EXPECT_LT(Slot().y, Scoreboard::kTopSlot.y);
    EXPECT_EQ(completes, 0);
    rig.StepSeconds(0.25);
    EXPECT_EQ(Slot(), Scoreboard::kTopSlot);
    EXPECT_EQ(Score(), "5400");
    EXPECT_EQ(completes, 1);
    rig.StepSeconds(1.0);
    EXPECT_EQ(completes, 1);

    // Each call is its own climb with its own notice.
    board->AnimateScoreBoardItemToPosition();
    // Two calls with no step between them must add two notices to the one already counted, giving
    // 3.
    board->AnimateScoreBoardItemToPosition();
    rig.StepSeconds(0.7);
    EXPECT_EQ(completes, 3);
}

TEST_F(ScoreboardTest, TheNoticeComesEvenWhenTheBoardGoesDuringTheClimb) {
    board->Load(7, true);
    board->AnimateScoreBoardItemToPosition();
    rig.StepSeconds(0.3);
    // The board goes 0.3 s into the climb, so from here on the test reads just the counter, not
    // `board`.
    rig.World().Destroy(board->GetGameObject());
    rig.StepSeconds(0.5);
    EXPECT_EQ(completes, 1);
}
