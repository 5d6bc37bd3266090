// The save front: every progress write asks for a server save, and the requests of one second
// leave as one save, one second after the first of them, or at once when the game closes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/storage/PrefsStore.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PlayerPrefsManager.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct TimedWrite {
    double at;  // seconds after the start
    bool asksForSave;
};

}  // namespace

TEST(SaveWindow, WritesOfOneSecondLeaveAsOneSaveOneSecondAfterTheFirst) {
    struct Case {
        const char* what;
        std::vector<TimedWrite> writes;
        std::vector<double> expectedSaveTimes;
        std::vector<int> expectedRequests;
    };
    const std::vector<Case> cases = {
        {"one write", {{0.0, true}}, {1.0}, {1}},
        {"three writes within 0.4 s", {{0.0, true}, {0.2, true}, {0.4, true}}, {1.0}, {3}},
        {"a later write does not push the window back", {{0.0, true}, {0.9, true}}, {1.0}, {2}},
        {"a write 1.5 s after the first opens a second window", {{0.0, true}, {0.3, true}, {1.5, true}},
         {1.0, 2.5}, {2, 1}},
        {"the next-life moment alone sends nothing", {{0.0, false}, {0.5, false}}, {}, {}},
        {"the next-life moment rides along with a save", {{0.0, true}, {0.5, false}}, {1.0}, {1}},
    };
    // One rig for all cases: the service lives once per process. Each case starts with no
    // window open and reads only the saves made during it.
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.Step();
        ASSERT_FALSE(manager->isSavePending());
        const size_t before = manager->recordedSaves().size();
        const double start = engine::Time::GameTime();
        size_t next = 0;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            const double now = engine::Time::GameTime() - start;
            while (next < c.writes.size() && c.writes[next].at <= now + kFrame / 2) {
                if (c.writes[next].asksForSave)
                    manager->updateGemsBalance(100 + static_cast<int>(next));
                else
                    manager->updateNextLifeTime(std::to_string(next));
                ++next;
            }
            rig.Step();
        }
        const std::vector<PlayerPrefsManager::RecordedSave> saves(manager->recordedSaves().begin() + before,
                                                                   manager->recordedSaves().end());
        ASSERT_EQ(saves.size(), c.expectedSaveTimes.size());
        for (size_t i = 0; i < saves.size(); ++i) {
            EXPECT_NEAR(saves[i].gameTime - start, c.expectedSaveTimes[i], 1.5 * kFrame) << "save " << i;
            EXPECT_EQ(saves[i].requests, c.expectedRequests[i]) << "save " << i;
        }
        EXPECT_FALSE(manager->isSavePending());
    }
}

TEST(SaveWindow, EachWriteStoresItsValueLogsAndAsksForASave) {
    struct Case {
        const char* what;
        std::function<void(PlayerPrefsManager&)> write;
        std::function<bool()> stored;
        const char* logLine;  // null: none asked for
    };
    const std::vector<Case> cases = {
        {"stars", [](PlayerPrefsManager& m) { m.saveLevelStars(4, 2); },
         [] { return PPLevelData::getLevelStars(4) == 2 && !PPLevelData::getLastLevelStarAnimationCompleted(); },
         "Saving stars"},
        {"score", [](PlayerPrefsManager& m) { m.saveLevelScore(4, 12345); },
         [] { return PPLevelData::GetHighScore(4) == 12345; }, "Saving scores"},
        {"gems", [](PlayerPrefsManager& m) { m.updateGemsBalance(77); },
         [] { return PPEconomyData::getGemsAmount() == 77; }, "Saving gems"},
        {"pre-game booster", [](PlayerPrefsManager& m) { m.updatePGBCount(PGBType::SuperSwap, 3); },
         [] { return PPBoosterData::getPGBCount(PGBType::SuperSwap) == 3; }, "Saving PGB"},
        {"lives", [](PlayerPrefsManager& m) { m.updateLifeCount(2); },
         [] { return PPLivesData::getLivesCount() == 2; }, nullptr},
    };
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.ClearLogs();
        const int requests = manager->saveRequestCount();
        const size_t saves = manager->recordedSaves().size();
        c.write(*manager);
        EXPECT_TRUE(c.stored());
        if (c.logLine) {
            EXPECT_EQ(rig.CountLogs(c.logLine), 1);
        }
        EXPECT_EQ(manager->saveRequestCount(), requests + 1);
        EXPECT_TRUE(manager->isSavePending());
        rig.StepSeconds(1.1);
        EXPECT_EQ(manager->recordedSaves().size(), saves + 1);
    }
}

TEST(SaveWindow, ALivesWriteWhileUnlimitedLivesRunIsDroppedButStillSaved) {
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    PPLivesData::setLivesCount(3);
    PPLivesData::AddOrSetUnlimitedLife(600);
    manager->updateLifeCount(1);
    EXPECT_EQ(PPLivesData::getLivesCount(), 3);
    rig.StepSeconds(1.1);
    EXPECT_EQ(manager->recordedSaves().size(), 1u);
}

TEST(SaveWindow, ASaveStillInItsWindowGoesOutWhenTheGameCloses) {
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->updateGemsBalance(40);
    manager->saveLevelStars(2, 3);
    rig.Step(10);
    ASSERT_TRUE(manager->isSavePending());
    ASSERT_EQ(rig.CountLogs("PlayerPrefsManager: save recorded"), 0);
    rig.QuitAndStep();
    EXPECT_EQ(rig.CountLogs("PlayerPrefsManager: save recorded"), 1) << "one save, with both writes";
}
