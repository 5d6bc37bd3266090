// The lives timer: the refill computed from the stored next-life moment (also for the time the
// game was closed), the countdown ticks, taking and giving lives, and its notices.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/BinaryDateTime.h"
#include "engine/storage/PrefsStore.h"
#include "game/data/PPConstants.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/economy/CheckForFreeLives.h"
#include "game/frame/GameConfiguration.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {

// Written out as plain numbers so that the tables below can be checked by hand; SetUp compares
// them with the shipped configuration.
constexpr int kMax = 5;
constexpr int kPerLife = 1800;

// One rig serves the whole test, so timers made one after another share the store and the clock,
// as successive scenes do. Their notices gather in one list.
class LivesTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so a changed configuration shows up
    // as one clear failure instead of many wrong numbers.
    void SetUp() override {
        // The shipped record is what these numbers come from.
        ASSERT_EQ(GameConfiguration::Shipped().MaxLives, kMax);
        ASSERT_EQ(GameConfiguration::Shipped().TimeToNextLife, kPerLife);
    }

    // A timer whose notices are written into `events` from its creation on.
    CheckForFreeLives* Make() {
        engine::World& world = rig.World();
        CheckForFreeLives* lives = nullptr;
        {
            // Both listeners are attached before this scope closes, so the notice that a timer
            // raises on creation is already caught. Attached later, they would miss it.
            engine::World::ConstructionScope scope(world);
            lives = world.CreateObject("Lives")->AddComponent<CheckForFreeLives>();
            lives->onCountdownUpdated.Add([this](CheckForFreeLives::Duration left, int count) {
                // The text holds the seconds left and then the lives, so "updated 600 3" means 600
                // seconds to go with 3 lives.
                events.push_back("updated " + std::to_string(left.count()) + " " + std::to_string(count));
            });
            lives->onCountdownFinished.Add([this](int count) { events.push_back("finished " + std::to_string(count)); });
        }
        return lives;
    }

    static engine::PrefsStore& Store() { return engine::PrefsStore::Current(); }

    // A timer over a fresh store holding `lives` and, when given, a next life that far ahead.
    CheckForFreeLives* MakeWith(int lives, std::optional<double> nextLifeIn) {
        // Wiping the store also drops an unlimited grant or a next-life moment left by an earlier
        // case, which would change how the new timer starts.
        Store().DeleteAll();
        events.clear();
        Store().SetInt(PPConstants::livesCount, lives);
        if (nextLifeIn) StoreNextLifeIn(*nextLifeIn);
        return Make();
    }
    void Dispose(CheckForFreeLives* lives) {
        // The step after Destroy gives the world a frame to carry the removal out, so the old
        // timer does not tick beside the next one.
        rig.World().Destroy(lives->GetGameObject());
        rig.Step();
    }

    void StoreNextLifeIn(double seconds) {
        // Going through a double allows fractions such as 0.4 and negative offsets for moments
        // already past.
        const auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
        Store().SetString(PPConstants::nextLifeTime,
                          engine::BinaryDateTime::FromTimePoint(rig.Clock() + offset, engine::DateTimeKind::Local).ToText());
    }

    // Seconds from now to the stored moment, to the nearest; nothing when it does not read.
    std::optional<int64_t> StoredSecondsAhead() const {
        // Gives nothing for unreadable text, so a comparison with a number fails instead of
        // passing on a made-up value.
        const auto stored = engine::BinaryDateTime::Parse(PPLivesData::getNextLifeTime());
        if (!stored) return std::nullopt;
        const auto now = engine::BinaryDateTime::FromTimePoint(rig.Clock(), engine::DateTimeKind::Local);
        // Ticks are 100 nanoseconds long, hence the division by 1e7. Rounding hides the small part
        // of a second by which the stored moment may be off.
        return std::llround(static_cast<double>(stored->UtcTicks() - now.UtcTicks()) / 1e7);
    }

    TestRig rig;
    std::vector<std::string> events;
};

}  // namespace

// The life due at the stored moment counts first, then one for each full interval since; what is
// left of the current interval becomes the countdown.
TEST_F(LivesTest, OnCreationTheCountCatchesUpWithTheTimeSinceTheStoredMoment) {
    struct Case {
        const char* what;
        std::optional<int> lives;           // nothing: never stored
        std::optional<double> nextLifeIn;   // seconds from now; nothing: no stored moment
        int expectedLives;
        std::optional<int> countdown;       // nothing: no countdown
    };
    // With 1 life and a moment 4000 s ago, one life came at that moment and two more after 3600 s,
    // which makes 4. The remaining 400 s leave 1800 - 400 = 1400 on the countdown. A moment
    // further ahead than one interval, as after moving the clock back, is cut to 1800.
    const std::vector<Case> cases = {
        {"first launch", std::nullopt, std::nullopt, kMax, std::nullopt},
        {"full, with an old moment", kMax, -4000.0, kMax, std::nullopt},
        // Left so by a configuration that gave no lives: a countdown starts, or they never refill.
        {"below full without a moment", 3, std::nullopt, 3, kPerLife},
        {"no lives and no moment", 0, std::nullopt, 0, kPerLife},
        {"the next life still to come", 3, 600.0, 3, 600},
        {"the next life 0.4 s ahead", 3, 0.4, 3, 0},
        {"the next life due right now", 3, 0.0, 4, kPerLife},
        {"one interval and a bit after the moment", 1, -4000.0, 4, 1400},
        {"exactly one interval after the moment", 1, -1.0 * kPerLife, 3, kPerLife},
        {"four intervals after, closed", 2, -4.0 * kPerLife, kMax, std::nullopt},
        {"a year closed, from no lives", 0, -365.0 * 86400, kMax, std::nullopt},
        {"the clock moved back three days", 2, 3.0 * 86400, 2, kPerLife},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store().DeleteAll();
        events.clear();
        // An absent value is left unwritten on purpose, because a missing key and a stored number
        // take different paths.
        if (c.lives) Store().SetInt(PPConstants::livesCount, *c.lives);
        if (c.nextLifeIn) StoreNextLifeIn(*c.nextLifeIn);

        CheckForFreeLives* lives = Make();
        EXPECT_EQ(PPLivesData::getLivesCount(), c.expectedLives);
        EXPECT_LE(PPLivesData::getLivesCount(), kMax);
        EXPECT_EQ(lives->isRunningCountdown, c.countdown.has_value());
        // Creation raises exactly one notice. This is an ASSERT because the checks below index the
        // first entry.
        ASSERT_EQ(events.size(), 1u);
        if (c.countdown) {
            EXPECT_EQ(lives->timeSpan.count(), *c.countdown);
            EXPECT_EQ(events[0], "updated " + std::to_string(*c.countdown) + " " + std::to_string(c.expectedLives));
            // The stored moment now says when the counted-down life comes.
            EXPECT_EQ(StoredSecondsAhead(), *c.countdown);
        } else {
            EXPECT_EQ(events[0], "finished " + std::to_string(c.expectedLives));
        }
        Dispose(lives);
    }
}

TEST_F(LivesTest, AStoredMomentThatDoesNotReadIsLoggedAndStartsAFreshInterval) {
    Store().SetInt(PPConstants::livesCount, 2);
    // No elapsed time can be worked out from this text, so the lives stay at 2 and the countdown
    // starts at the full 1800.
    Store().SetString(PPConstants::nextLifeTime, "soon");
    CheckForFreeLives* lives = Make();
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "'soon'"));
    EXPECT_EQ(PPLivesData::getLivesCount(), 2);
    EXPECT_TRUE(lives->isRunningCountdown);
    EXPECT_EQ(lives->timeSpan.count(), kPerLife);
    EXPECT_EQ(StoredSecondsAhead(), kPerLife) << "the damaged text is replaced";

    // A stored value reaches the log only through the printable filter.
    Dispose(lives);
    // The text mixes control characters with a long tail. In the log the escape and bell
    // characters become question marks, and the tail is cut before it reaches 100 letters.
    Store().SetString(PPConstants::nextLifeTime, "\x1b]0;owned\x07" + std::string(200, 'x'));
    rig.ClearLogs();
    Dispose(Make());
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "'?]0;owned?xxx"));
    EXPECT_FALSE(rig.HasLog(engine::LogLevel::Warning, "\x1b"));
    EXPECT_FALSE(rig.HasLog(engine::LogLevel::Warning, std::string(100, 'x')));
}

TEST_F(LivesTest, TheCountdownTicksEverySecondRewritesTheMomentAndEndsInALife) {
    Store().SetInt(PPConstants::livesCount, 4);
    StoreNextLifeIn(3.0);
    CheckForFreeLives* lives = Make();
    ASSERT_EQ(lives->timeSpan.count(), 3);
    events.clear();

    // The two steps add up to 1.1 s, so the one tick falls in the second of them and shows that
    // fractions gather between frames.
    rig.StepSeconds(0.9);
    EXPECT_TRUE(events.empty()) << "no tick before a second has gathered";
    rig.StepSeconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"updated 2 4"}));
    EXPECT_EQ(StoredSecondsAhead(), 2);

    rig.StepSeconds(2.0);
    // The third tick reaches 0 and ends the countdown in the same go: "finished 4" still carries
    // the old count, and "finished 5" follows once the life is added.
    EXPECT_EQ(events, (std::vector<std::string>{"updated 2 4", "updated 1 4", "updated 0 4", "finished 4", "finished 5"}));
    EXPECT_EQ(PPLivesData::getLivesCount(), kMax);
    EXPECT_FALSE(lives->isRunningCountdown);
}

TEST_F(LivesTest, ALifeBelowTheMaximumStartsTheNextInterval) {
    Store().SetInt(PPConstants::livesCount, 1);
    // A moment 0.4 s ahead starts the countdown at 0, yet the life comes only with the first tick,
    // after a full second.
    StoreNextLifeIn(0.4);
    CheckForFreeLives* lives = Make();
    ASSERT_EQ(lives->timeSpan.count(), 0);
    rig.StepSeconds(1.1);
    EXPECT_EQ(PPLivesData::getLivesCount(), 2);
    EXPECT_TRUE(lives->isRunningCountdown);
    EXPECT_EQ(lives->timeSpan.count(), kPerLife);
}

TEST_F(LivesTest, ALongFrameGivesOneTickAndDropsTheExcess) {
    Store().SetInt(PPConstants::livesCount, 3);
    StoreNextLifeIn(100.0);
    CheckForFreeLives* lives = Make();
    engine::Time::SetTimeScale(90.0f);  // 1.5 s a frame
    // Four frames gather 6 s but give four ticks, so 100 becomes 96. Carrying the excess over
    // would have led to 94.
    rig.Step(4);
    // The time scale is static and would speed up later tests if left at 90.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(lives->timeSpan.count(), 96);
}

TEST_F(LivesTest, TheCountdownCarriesOverToTheNextScenesTimer) {
    Store().SetInt(PPConstants::livesCount, 3);
    CheckForFreeLives* first = Make();
    first->RemoveLife();
    ASSERT_EQ(first->timeSpan.count(), kPerLife);
    rig.StepSeconds(10.05);
    Dispose(first);

    CheckForFreeLives* second = Make();
    // The second timer starts from the moment that the first one last stored, about 1790 s ahead.
    // The tolerance of one second covers the fraction lost between ticks.
    EXPECT_NEAR(static_cast<double>(second->timeSpan.count()), kPerLife - 10, 1.0);
    EXPECT_EQ(PPLivesData::getLivesCount(), 2);

    // Closed for two intervals: two lives came meanwhile.
    Dispose(second);
    // Moves the clock without running frames, as when the game is closed. The moment about 1790 s
    // ahead is then about 1810 s past, which gives one life for it and one for the full interval
    // after it.
    rig.SetClock(rig.Clock() + std::chrono::seconds(2 * kPerLife));
    Make();
    EXPECT_EQ(PPLivesData::getLivesCount(), 4);
}

TEST_F(LivesTest, RemovingALife) {
    struct Case {
        const char* what;
        int lives;
        bool unlimited;
        std::optional<double> runningFor;  // a countdown with this much left
        int expectedLives;
        int expectedCountdown;
        int expectedSaves;
    };
    // Taking a life never restarts a running countdown: 700 s stay 700. At zero lives the count
    // stays at 0 but a save is still requested, whereas unlimited lives skip both the change and
    // the save.
    const std::vector<Case> cases = {
        {"from full", kMax, false, std::nullopt, kMax - 1, kPerLife, 1},
        {"with a countdown running", 3, false, 700.0, 2, 700, 1},
        {"at none", 0, false, 600.0, 0, 600, 1},
        {"while unlimited lives run", 3, true, std::nullopt, 3, kPerLife, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckForFreeLives* lives = MakeWith(c.lives, c.runningFor);
        // Granted after the timer is made, since MakeWith empties the store and would wipe the
        // grant.
        if (c.unlimited) PPLivesData::AddOrSetUnlimitedLife(3600);
        // Taken just before the call, so saves requested earlier do not count.
        const int saves = PlayerPrefsManager::Instance()->saveRequestCount();
        lives->RemoveLife();
        EXPECT_EQ(PPLivesData::getLivesCount(), c.expectedLives);
        EXPECT_TRUE(lives->isRunningCountdown);
        EXPECT_EQ(lives->timeSpan.count(), c.expectedCountdown);
        EXPECT_EQ(PlayerPrefsManager::Instance()->saveRequestCount(), saves + c.expectedSaves);
        Dispose(lives);
    }
}

TEST_F(LivesTest, AddingALife) {
    struct Case {
        const char* what;
        int lives;
        std::optional<double> runningFor;
        int expectedLives;
        std::optional<int> expectedCountdown;
        const char* lastEvent;
    };
    // In the second case the last notice still shows 2 lives because it dates from creation:
    // adding a life below the maximum raises none and leaves the 900 s untouched.
    const std::vector<Case> cases = {
        {"the last missing one stops the countdown", kMax - 1, 900.0, kMax, std::nullopt, "finished 5"},
        {"below the maximum the countdown goes on", 2, 900.0, 3, 900, "updated 900 2"},
        {"never past the maximum", kMax, std::nullopt, kMax, std::nullopt, "finished 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckForFreeLives* lives = MakeWith(c.lives, c.runningFor);
        lives->AddLife();
        EXPECT_EQ(PPLivesData::getLivesCount(), c.expectedLives);
        EXPECT_EQ(lives->isRunningCountdown, c.expectedCountdown.has_value());
        if (c.expectedCountdown) {
            EXPECT_EQ(lives->timeSpan.count(), *c.expectedCountdown);
        }
        EXPECT_EQ(events.back(), c.lastEvent);
        Dispose(lives);
    }
}

TEST_F(LivesTest, RefillFillsUpSpendsTheCostAndStopsTheCountdown) {
    Store().SetInt(PPConstants::livesCount, 1);
    StoreNextLifeIn(500.0);
    PPEconomyData::setGemsAmount(100);
    CheckForFreeLives* lives = Make();
    // One call goes from 1 life to 5 and charges the configured cost once, however many lives were
    // missing. The countdown with about 500 s left is dropped, as nothing remains to wait for.
    lives->RefillLives();
    EXPECT_EQ(PPLivesData::getLivesCount(), kMax);
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 100 - GameConfiguration::Shipped().LivesRefillCost);
    EXPECT_FALSE(lives->isRunningCountdown);
    EXPECT_EQ(events.back(), "finished 5");
}

TEST_F(LivesTest, ACountdownEndingDuringUnlimitedLivesRearmsWithoutALife) {
    Store().SetInt(PPConstants::livesCount, 2);
    StoreNextLifeIn(0.4);
    CheckForFreeLives* lives = Make();
    // The grant begins after the countdown, which stands at 0. The next tick ends it without
    // giving a life, and a new interval of 1800 starts so that refilling goes on after the grant.
    PPLivesData::AddOrSetUnlimitedLife(3600);
    rig.StepSeconds(1.1);
    EXPECT_EQ(PPLivesData::getLivesCount(), 2);
    EXPECT_TRUE(lives->isRunningCountdown);
    EXPECT_EQ(lives->timeSpan.count(), kPerLife);
}

TEST_F(LivesTest, ResumingRecountsFromTheClock) {
    Store().SetInt(PPConstants::livesCount, 2);
    StoreNextLifeIn(60.0);
    Make();
    rig.Pause(true);
    // The clock jumps 1865 s while paused, with no frames in between. That is 1805 s past the
    // stored moment: one life for the moment and one for the full interval, so 2 becomes 4.
    rig.SetClock(rig.Clock() + std::chrono::seconds(60 + kPerLife + 5));
    rig.Pause(false);
    EXPECT_EQ(PPLivesData::getLivesCount(), 4);
}

// Does not use the fixture, since each pass quits its world and needs a rig of its own.
TEST(LivesQuit, QuittingInTheMiddleOfALevelCostsOneLife) {
    for (bool inLevel : {false, true}) {
        SCOPED_TRACE(inLevel ? "in a level" : "on the map");
        TestRig quitting;  // each quit ends its own world
        engine::PrefsStore::Current().SetInt(PPConstants::livesCount, 4);
        engine::World& world = quitting.World();
        world.CreateObject("Lives")->AddComponent<CheckForFreeLives>();
        // The object's name alone marks a running level; no component is added to it.
        if (inLevel) world.CreateObject("GameScreen");
        quitting.QuitAndStep();
        EXPECT_EQ(PPLivesData::getLivesCount(), inLevel ? 3 : 4);
    }
}

// Subscribing replays the present state to the whole list, so listeners that were already there
// hear it again. Either callback may be left empty.
TEST_F(LivesTest, ANewListenerHearsThePresentStateAtOnce) {
    Store().SetInt(PPConstants::livesCount, kMax);
    CheckForFreeLives* lives = Make();
    events.clear();
    std::vector<int> heard;
    const auto subscription = lives->Subscribe({}, [&](int count) { heard.push_back(count); });
    EXPECT_EQ(heard, (std::vector<int>{kMax}));
    EXPECT_EQ(events, (std::vector<std::string>{"finished 5"})) << "the whole list is told";

    lives->RemoveLife();
    std::vector<long long> left;
    // With a life gone the countdown is running, so this listener gets the 1800 s at once instead
    // of a finished notice.
    const auto second = lives->Subscribe([&](CheckForFreeLives::Duration d, int) { left.push_back(d.count()); }, {});
    EXPECT_EQ(left, (std::vector<long long>{kPerLife}));
    lives->Unsubscribe(subscription);
    lives->Unsubscribe(second);
    // Brings the count back to the maximum, which raises a notice; the unchanged sizes below show
    // that both listeners are gone.
    lives->AddLife();
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(left.size(), 1u);
}

TEST_F(LivesTest, TheUnlimitedDisplayEndsWithTheUnlimitedTime) {
    CheckForFreeLives* lives = Make();
    PPLivesData::AddOrSetUnlimitedLife(2);
    // The test sets this flag itself; the timer then has to clear it once the 2 s grant is over.
    // The second step goes well past the end because the end moment still counts as active.
    lives->isUnlimitedLifeTimerRunning = true;
    rig.StepSeconds(1.5);
    EXPECT_TRUE(lives->isUnlimitedLifeTimerRunning);
    rig.StepSeconds(2.5);
    EXPECT_FALSE(lives->isUnlimitedLifeTimerRunning);
}

TEST(LivesCountdownText, ShowsTheMinutesAndSecondsParts) {
    struct Case {
        long long seconds;
        const char* text;
    };
    // Whole hours are dropped: 3700 s is 1 h 1 min 40 s and shows as "01:40", and 86399 s shows as
    // "59:59". A negative time reads as zero.
    const Case cases[] = {{3700, "01:40"}, {1800, "30:00"}, {59, "00:59"}, {0, "00:00"}, {-1, "00:00"}, {86399, "59:59"}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckForFreeLives::MinutesSecondsText(CheckForFreeLives::Duration(c.seconds)), c.text) << c.seconds;
}
