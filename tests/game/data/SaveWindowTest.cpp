// The save front: every progress write asks for a server save, and the requests of one second
// leave as one save, built when it leaves, one second after the first of them, or at once when the
// game closes. What left is read from the "saveData" payloads the server link emitted on a
// scripted socket.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/platform/BinaryDateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PrefsStore.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PPRewardData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/frame/BackgroundMusic.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/HomeScene.h"
#include "game/frame/ManagersManager.h"
#include "game/frame/SoundSystem.h"
#include "game/map/RecipeManager.h"
#include "game/net/ServerCommunicator.h"
#include "tests/support/RecipeFixture.h"
#include "tests/support/ServerLinkSupport.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {

// Drives PlayerPrefsManager on a simulated clock and looks at what reaches a scripted socket. A
// write goes into the store at once and opens a window if none is open; stepping the rig past one
// second lets a save out, and the tests find it among the recorded emits and check its time and
// gem balance. The bootstrap fixture runs the same path through the game's own services to cover
// quitting. The emit list is shared and keeps growing, so tests that send several saves compare
// against a count taken earlier.
constexpr double kFrame = 1.0 / 60.0;

// A write that asks for a save sets the gem balance; one that does not sets the next-life moment.
struct TimedWrite {
    double at;  // seconds after the start
    bool asksForSave;
};

using Emits = std::shared_ptr<const testing_support::ScriptedSocketIO::SentList>;

// The server link bound to a scripted, open socket; its emits stay readable after the game quit.
Emits BindSocket(TestRig& rig) {
    testing_support::ScriptedSocketIO* socket = testing_support::BindScriptedSocket(rig);
    // A failed ASSERT returns without a value, which this function cannot do. So it notes the
    // failure and hands back an empty list, and callers can read through the pointer either way.
    EXPECT_NE(socket, nullptr);
    return socket ? socket->SharedEmits() : std::make_shared<testing_support::ScriptedSocketIO::SentList>();
}

// The saves that left, in order.
std::vector<testing_support::ScriptedSocketIO::Sent> Saves(const Emits& emits) {
    std::vector<testing_support::ScriptedSocketIO::Sent> saves;
    for (const auto& sent : *emits) {
        // The socket records other events too. For each save that passes this filter, the call
        // also checks that it left on an open connection and asked for no acknowledgement.
        if (sent.event != "saveData") continue;
        EXPECT_TRUE(sent.connected);
        EXPECT_FALSE(sent.askedAck);
        saves.push_back(sent);
    }
    return saves;
}

// The gem balance a save carries.
std::string GemsIn(const testing_support::ScriptedSocketIO::Sent& save) {
    const engine::Json* gems = engine::Find(save.data, "goldCoins");
    // The text "none" keeps a save without a balance comparable, so it fails as a mismatch instead
    // of through a null pointer.
    return gems ? engine::Dump(*gems) : "none";
}

}  // namespace

TEST(SaveWindow, WritesOfOneSecondLeaveAsOneSaveOneSecondAfterTheFirst) {
    struct Case {
        const char* what;
        std::vector<TimedWrite> writes;
        std::vector<double> expectedSaveTimes;
        std::vector<std::string> expectedGems;  // the last write of each window
    };
    // Each gem write stores 100 plus its index, so the balance tells which write was the last one
    // in the save. With writes at 0, 0.3 and 1.5 s, the first save leaves at 1 s with 101; the
    // third write then opens a window of its own, and 102 leaves at 2.5 s.
    const std::vector<Case> cases = {
        {"one write", {{0.0, true}}, {1.0}, {"100"}},
        {"three writes within 0.4 s", {{0.0, true}, {0.2, true}, {0.4, true}}, {1.0}, {"102"}},
        {"a write at 0.9 s is in the save built at 1 s", {{0.0, true}, {0.9, true}}, {1.0}, {"101"}},
        {"a write 1.5 s after the first opens a second window", {{0.0, true}, {0.3, true}, {1.5, true}},
         {1.0, 2.5}, {"101", "102"}},
        {"the next-life moment alone sends nothing", {{0.0, false}, {0.5, false}}, {}, {}},
        {"the next-life moment rides along with a save", {{0.0, true}, {0.5, false}}, {1.0}, {"100"}},
    };
    // One rig for all cases: the service lives once per process. Each case starts with no
    // window open and reads only the saves made during it.
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    ASSERT_NE(manager, nullptr);
    const Emits emits = BindSocket(rig);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.Step();
        ASSERT_FALSE(manager->isSavePending());
        // Saves of earlier cases stay in the list, so this count marks where the current case
        // begins.
        const size_t before = Saves(emits).size();
        const double start = engine::Time::GameTime();
        size_t next = 0;
        // Four seconds of frames. The latest save is expected at 2.5 s, which leaves time for an
        // unwanted further one to appear.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            const double now = engine::Time::GameTime() - start;
            // Half a frame of slack puts a write on its nearest frame even when the summed frame
            // times fall slightly short of 0.2 or 0.9. The loop, unlike a single test, also
            // handles several writes due on the same frame.
            while (next < c.writes.size() && c.writes[next].at <= now + kFrame / 2) {
                if (c.writes[next].asksForSave)
                    manager->updateGemsBalance(100 + static_cast<int>(next));
                else
                    manager->updateNextLifeTime(std::to_string(next));
                ++next;
            }
            // Stepped after the writes, so a write due now is in the store before this frame can
            // build a save.
            rig.Step();
        }
        const auto all = Saves(emits);
        const std::vector<testing_support::ScriptedSocketIO::Sent> saves(all.begin() + static_cast<std::ptrdiff_t>(before),
                                                                         all.end());
        ASSERT_EQ(saves.size(), c.expectedSaveTimes.size());
        for (size_t i = 0; i < saves.size(); ++i) {
            // The save leaves on a frame and not at the exact second, so a frame and a half, 25
            // ms, is allowed.
            EXPECT_NEAR(saves[i].gameTime - start, c.expectedSaveTimes[i], 1.5 * kFrame) << "save " << i;
            EXPECT_EQ(GemsIn(saves[i]), c.expectedGems[i]) << "save " << i;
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
    // The rows share one store and depend on their order. The negative stock row expects the 4
    // left by the row before it, and the reset row expects the level 4 stars from the first row to
    // be gone.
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
        {"gold coins", [](PlayerPrefsManager& m) { m.updateGoldCoins(12); },
         [] { return PPEconomyData::getGoldCoinsAmount() == 12; }, "Saving coins"},
        {"ad coins", [](PlayerPrefsManager& m) { m.updateAdCoins(7); },
         [] { return PPEconomyData::getAdCoinsAmount() == 7; }, "Saving coins"},
        {"in-game booster", [](PlayerPrefsManager& m) { m.updateIGBCount(IGBBubbleType::Beam, 4); },
         [] { return PPBoosterData::getIGBCount(IGBBubbleType::Beam) == 4; }, nullptr},
        {"a negative in-game stock is dropped, the save still asked",
         [](PlayerPrefsManager& m) { m.updateIGBCount(IGBBubbleType::Beam, -1); },
         [] { return PPBoosterData::getIGBCount(IGBBubbleType::Beam) == 4; }, nullptr},
        {"reset progress",
         [](PlayerPrefsManager& m) {
             // These two go through PPLevelData, which makes no save request; that is why the
             // count below still rises by exactly one for this row.
             PPLevelData::setLevelStars(30, 3);
             PPLevelData::setLevelStars(31, 2);
             m.resetProgress();
         },
         [] {
             // Level 30 is cleared and level 31 keeps its stars, which pins down where the reset
             // stops.
             return PPLevelData::getLastPlayedLevel() == 0 && !engine::PrefsStore::Current().HasKey("level_stars_4") &&
                    !engine::PrefsStore::Current().HasKey("level_stars_30") && PPLevelData::getLevelStars(31) == 2 &&
                    !engine::PrefsStore::Current().HasKey("");
         },
         "Saving reset progress"},
    };
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    ASSERT_NE(manager, nullptr);
    const Emits emits = BindSocket(rig);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.ClearLogs();
        const int requests = manager->saveRequestCount();
        const size_t saves = Saves(emits).size();
        c.write(*manager);
        // Checked before any frame has run: the value is stored during the call, and only the
        // sending waits.
        EXPECT_TRUE(c.stored());
        if (c.logLine) {
            EXPECT_EQ(rig.CountLogs(c.logLine), 1);
        }
        EXPECT_EQ(manager->saveRequestCount(), requests + 1);
        EXPECT_TRUE(manager->isSavePending());
        // Longer than the window, so the save has left and the next row opens a new one.
        rig.StepSeconds(1.1);
        EXPECT_EQ(Saves(emits).size(), saves + 1);
    }
}

TEST(SaveWindow, ALivesWriteWhileUnlimitedLivesRunIsDroppedButStillSaved) {
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    const Emits emits = BindSocket(rig);
    PPLivesData::setLivesCount(3);
    PPLivesData::AddOrSetUnlimitedLife(600);
    manager->updateLifeCount(1);
    // The 1 is refused while unlimited lives run, but the request is made regardless, so one save
    // still leaves below.
    EXPECT_EQ(PPLivesData::getLivesCount(), 3);
    rig.StepSeconds(1.1);
    EXPECT_EQ(Saves(emits).size(), 1u);
}

TEST(SaveWindow, AFriendsLifeAddsOneBelowFiveTakesNoneAwayAndSendsNothing) {
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    const Emits emits = BindSocket(rig);
    // The pairs 5 to 5 and 7 to 7 separate the two rules: nothing is added from five on, and a
    // higher count is not cut down to five.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{3, 4}, {4, 5}, {5, 5}, {7, 7}, {0, 1}}) {
        SCOPED_TRACE(stored);
        PPLivesData::setLivesCount(stored);
        manager->addLife();
        EXPECT_EQ(PPLivesData::getLivesCount(), expected);
    }
    // The rig is new and the setters used here make no requests, so zero means that addLife made
    // none either.
    EXPECT_EQ(manager->saveRequestCount(), 0);
    rig.StepSeconds(1.5);
    EXPECT_TRUE(Saves(emits).empty());
}

TEST(SaveWindow, ASceneLoadDoesNotStopTheWindow) {
    // Static, so the scene name is registered once per process even when the test is repeated in
    // the same run.
    static const bool registered = engine::Scenes::Register("SaveWindowTest.Elsewhere", [] {});
    ASSERT_TRUE(registered);
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    const Emits emits = BindSocket(rig);
    manager->updateGemsBalance(31);
    rig.StepSeconds(0.5);
    rig.World().LoadScene("SaveWindowTest.Elsewhere");
    // This is 1.1 s after the write but only 0.6 s after the load. A window restarted by the load
    // would still be open, and the next check would find no save.
    rig.StepSeconds(0.6);
    ASSERT_EQ(Saves(emits).size(), 1u);
    EXPECT_EQ(GemsIn(Saves(emits)[0]), "31");
}

// On the game's own bootstrap list, whose quit notices run in creation order: the pending save is
// built and sent while the recipe book and the server link are still there.
class QuitWithTheBootstrap : public ::testing::Test {
protected:
    void SetUp() override {
        rig_.World().LoadScene(kHomeSceneName);
        const auto* bootstrap = rig_.World().RootObjects().front()->GetComponent<ManagersManager>();
        ASSERT_NE(bootstrap, nullptr);
        std::vector<std::string> paths;
        for (const engine::Template& tmpl : bootstrap->managers) paths.push_back(tmpl.Path());
        // The order matters for quitting: PlayerPrefsManager stands before the recipe book and the
        // server link, so its quit notice comes while both can still be used. Moving it behind
        // either one would break the pending save.
        ASSERT_EQ(paths, (std::vector<std::string>{SoundSystem::kTemplatePath, BackgroundMusic::kTemplatePath,
                                                   ConfigurationHelper::kTemplatePath, PlayerPrefsManager::kTemplatePath,
                                                   RecipeManager::kTemplatePath, ServerCommunicator::kTemplatePath}));
        // The managers get a frame to start before the fixture recipes are put in and the socket
        // is bound.
        rig_.Step();
        testing_support::UseFixtureRecipes();
        emits_ = BindSocket(rig_);
    }

    TestRig rig_;
    // Held by the fixture itself, so the sent saves can still be read after the quit has ended the
    // server link.
    Emits emits_;
};

TEST_F(QuitWithTheBootstrap, APendingSaveIsSentAtOnceWithEveryServiceAlive) {
    PPRewardData::SetRecipeUnlockPP("Pizza", true);
    // A next level of 3 puts two level records into the save, so index 1 below is level 2, the one
    // given stars.
    PPLevelData::setNextLevel(3);
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    manager->updateGemsBalance(40);
    manager->saveLevelStars(2, 3);
    // Ten frames are a sixth of a second, well inside the window, so the save seen later can only
    // have been caused by the quit.
    rig_.Step(10);
    ASSERT_TRUE(manager->isSavePending());
    ASSERT_TRUE(Saves(emits_).empty());
    const double quitAt = engine::Time::GameTime();
    rig_.QuitAndStep();
    const auto saves = Saves(emits_);
    ASSERT_EQ(saves.size(), 1u) << "one save, with both writes";
    EXPECT_NEAR(saves[0].gameTime, quitAt, 1.5 * kFrame);
    // The payload may be absent, so this has to hold before it is dereferenced.
    ASSERT_TRUE(saves[0].data);
    const engine::Json& save = *saves[0].data;
    EXPECT_EQ(engine::Dump(save["goldCoins"]), "40");
    EXPECT_EQ(engine::Dump(save["levels"][1]), R"({"stars":3,"score":0,"goldenPin":false})");
    EXPECT_EQ(engine::Dump(save["recipeUnlocked"]), R"(["Pizza"])") << "the recipe book was still there";
    // A service used after its end would have left this warning in the log.
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Warning, "already destroyed"), 0);
}

TEST_F(QuitWithTheBootstrap, AQuitWithNothingPendingSendsNothing) {
    PlayerPrefsManager::Instance()->updateGemsBalance(40);
    // The window runs out by itself first; the quit then finds nothing pending and must not send
    // the same state twice.
    rig_.StepSeconds(1.1);
    ASSERT_EQ(Saves(emits_).size(), 1u);
    rig_.QuitAndStep();
    EXPECT_EQ(Saves(emits_).size(), 1u);
}

TEST(LifeRequests, ExpireAfterADayAndUnreadableOnesAreDropped) {
    TestRig rig;
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    const Emits emits = BindSocket(rig);
    // Back on a whole second after the binding's frame, so the stored expiry reads back exactly.
    rig.SetClockUnix(1767225600);
    engine::PrefsStore& store = engine::PrefsStore::Current();
    manager->saveLifeRequest("a");
    const engine::Json stored = *engine::ParseJson(store.GetString("fb_life_requests")).value;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["fbID"], "a");
    const auto expiry = engine::BinaryDateTime::Parse(stored[0]["timestamp"].get<std::string>());
    ASSERT_TRUE(expiry);
    // The moment is stored as local time, so it is turned into a time point before being compared
    // with the UTC clock.
    EXPECT_EQ(expiry->Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(expiry->ToTimePoint(), engine::WallClock::NowUtc() + std::chrono::hours(24));

    rig.SetClock(engine::WallClock::NowUtc() + std::chrono::seconds(1));
    EXPECT_EQ(manager->getLifeRequests(), std::vector<std::string>{"a"});
    // Set to the exact expiry: a request is already gone at 24 hours, not only after them.
    rig.SetClock(*expiry->ToTimePoint());
    EXPECT_TRUE(manager->getLifeRequests().empty()) << "gone 24 hours later";
    // Reading also cleans up: the list is written back without the entries that were dropped.
    EXPECT_EQ(store.GetString("fb_life_requests"), "[]");

    // An element that does not read is dropped like an expired one; the others stay.
    manager->saveLifeRequest("b");
    engine::Json list = *engine::ParseJson(store.GetString("fb_life_requests")).value;
    const engine::Json good = list[0];
    // Between two good entries stand a numeric id, an unreadable moment, a missing moment and a
    // bare text. The same good entry appears twice and comes back twice, so duplicates are not
    // merged.
    list = engine::Json::array({good, {{"fbID", 7}, {"timestamp", good["timestamp"]}}, {{"fbID", "c"}, {"timestamp", "soon"}},
                                {{"fbID", "d"}}, "e", good});
    store.SetString("fb_life_requests", engine::Dump(list));
    EXPECT_EQ(manager->getLifeRequests(), (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(store.GetString("fb_life_requests"), engine::Dump(engine::Json::array({good, good})));

    // An object instead of a list, plain text and a list cut short all count as corrupt and are
    // handled alike.
    for (const char* corrupt : {"{\"fbID\":\"a\"}", "not json", "[1,"}) {
        SCOPED_TRACE(corrupt);
        store.SetString("fb_life_requests", corrupt);
        rig.ClearLogs();
        EXPECT_TRUE(manager->getLifeRequests().empty());
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "life requests are not a list"), 1);
        EXPECT_EQ(store.GetString("fb_life_requests"), "[]");
        // The read above has already replaced the corrupt text with an empty list, so it is put
        // back to see how saving a request copes with it.
        store.SetString("fb_life_requests", corrupt);
        manager->saveLifeRequest("f");
        EXPECT_EQ(manager->getLifeRequests(), std::vector<std::string>{"f"}) << "a corrupt list starts over";
    }
    EXPECT_TRUE(Saves(emits).empty()) << "the list is never sent";
}
