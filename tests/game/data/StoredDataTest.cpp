/*
 * Checks the stored game data from both sides: values written through the static accessors are
 * read back as raw keys, and raw values planted in the preference store are read through the
 * accessors. Each test builds its TestRig before touching any data, and the tests start from the
 * store's defaults. Where time matters, the test sets the rig's clock first, because grants and
 * the piggy timer are measured against it in Unix seconds. The piggy test also listens to the
 * static notices to see in which order a write caps, notifies and saves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPChapterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/economy/PiggyBankManager.h"
#include "game/frame/ConfigurationHelper.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {
// Looks the current store up on each call instead of keeping a reference, so a test reaches the
// store that is current once its rig stands.
engine::PrefsStore& Store() { return engine::PrefsStore::Current(); }
}  // namespace

// Nothing is written before the reads, so each value here is the fallback an accessor gives for a
// missing key.
TEST(StoredData, FreshInstallReadsTheDefaults) {
    TestRig rig;
    const GameConfiguration& config = GameConfiguration::Shipped();
    // Both numbers are long long so that counts and flags fit one table; a flag that reads true
    // compares as 1.
    struct Row {
        const char* what;
        long long actual;
        long long expected;
    };
    // The accessors run while this table is being built, so the reads are over before the first
    // comparison.
    const std::vector<Row> rows = {
        {"next level", PPLevelData::getNextLevel(), 1},
        {"last played level", PPLevelData::getLastPlayedLevel(), 1},
        {"stars of level 3", PPLevelData::getLevelStars(3), 0},
        {"score of level 3", PPLevelData::GetHighScore(3), 0},
        {"unlocked next level", PPLevelData::getUnlockedNextLevel(), 1},
        {"star animation completed", PPLevelData::getLastLevelStarAnimationCompleted(), 1},
        {"first attempt of level 7", PPLevelData::getLevelAttemptStatus(7), 1},
        {"golden pin of level 7", PPLevelData::getGoldenPinStatusForLevel(7), 0},
        {"chapter count", PPChapterData::GetChapterCount(), 11},
        {"downloaded chapter count", PPChapterData::GetDownloadedChapterCount(), 5},
        {"lives", PPLivesData::getLivesCount(), config.MaxLives},
        {"gems", PPEconomyData::getGemsAmount(), config.InitialGemsAmount},
        {"ad coins", PPEconomyData::getAdCoinsAmount(), 1},
        {"gold coins", PPEconomyData::getGoldCoinsAmount(), 0},
        {"piggy bank", PPEconomyData::getPiggyBankAmount(), 0},
        {"unlimited lives", PPLivesData::isUnlimitedLifeActive(), 0},
        {"piggy unlocked", PPEconomyData::isPiggyUnlocked(), 0},
        {"colour bomb stock", PPBoosterData::getIGBCount(IGBBubbleType::ColorBomb), 0},
        {"colour bomb unlocked", PPBoosterData::isIGBUnlocked(IGBBubbleType::ColorBomb), 0},
    };
    // EXPECT lets the loop go on after a mismatch, and the label tells which default is off.
    for (const Row& r : rows) EXPECT_EQ(r.actual, r.expected) << r.what;
    // The next-life moment is kept as text, so it stands outside the number table. Even on a fresh
    // store it reads as a number in text form, not as an empty string.
    EXPECT_EQ(PPLivesData::getNextLifeTime(), "-8586032189287672718");
    // The lives and gems rows compare with the configuration itself and would pass with whatever
    // it holds, so the shipped numbers are pinned separately.
    EXPECT_EQ(config.MaxLives, 5);
    EXPECT_EQ(config.InitialGemsAmount, 150);
}

// A key is a fixed prefix followed by the level number or the enumerator's name. Saved values are
// found by these texts, so a changed prefix or a renamed enumerator would make existing saves read
// as defaults.
TEST(StoredData, KeysFollowThePrefixRules) {
    TestRig rig;
    PPLevelData::setLevelStars(12, 3);
    PPBoosterData::setIGBCount(IGBBubbleType::ColorBomb, 4);
    PPBoosterData::setPGBUnlocked(PGBType::ChargeFill);
    PPLevelData::setGoldenPinStatusForLevel(2);
    // The fallback of -1 differs from each expected value, so a missing key fails the test instead
    // of passing by accident.
    EXPECT_EQ(Store().GetInt("level_stars_12", -1), 3);
    EXPECT_EQ(Store().GetInt("igb_count_ColorBomb", -1), 4);
    // This setter and the golden pin setter take no value; calling them stores 1.
    EXPECT_EQ(Store().GetInt("pgb_lock_status_ChargeFill", -1), 1);
    EXPECT_EQ(Store().GetInt("level_golden_pin_status_2", -1), 1);
}

// A flag is true when the stored number is exactly 1. Other nonzero numbers, here 2 and 7, read as
// false.
TEST(StoredData, FlagsReadTrueOnlyForOne) {
    TestRig rig;
    Store().SetInt("piggy_unlocked", 2);
    EXPECT_FALSE(PPEconomyData::isPiggyUnlocked());
    // This flag defaults to true on a fresh store, so the stored 0 shows that a present value wins
    // over the default.
    Store().SetInt("unlocked_next_level", 0);
    EXPECT_FALSE(PPLevelData::getUnlockedNextLevel());
    Store().SetInt("unlocked_next_level", 7);
    EXPECT_FALSE(PPLevelData::getUnlockedNextLevel());
    PPLevelData::setUnlockedNextLevel(true);
    EXPECT_TRUE(PPLevelData::getUnlockedNextLevel());
}

// The getter answers whether this is still the first attempt, so its sense is inverted: a missing
// key or a stored 2 gives true, and after the setter has run it gives false.
TEST(StoredData, AttemptStatusIsAFirstAttemptUnlessExactlyOne) {
    TestRig rig;
    Store().SetInt("level_attempt_status_4", 2);
    EXPECT_TRUE(PPLevelData::getLevelAttemptStatus(4));
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "First attempt status key is level_attempt_status_4"));
    PPLevelData::setLevelAttemptStatus(4);
    EXPECT_FALSE(PPLevelData::getLevelAttemptStatus(4));
}

// The two setters differ on purpose of this check: the IGB one ignores -1 and keeps the earlier 2,
// while the PGB one stores the -1 as given.
TEST(StoredData, BoosterCountsDropOnlyNegativeInGameCounts) {
    TestRig rig;
    PPBoosterData::setIGBCount(IGBBubbleType::Beam, 2);
    PPBoosterData::setIGBCount(IGBBubbleType::Beam, -1);
    EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), 2);
    PPBoosterData::setPGBCount(PGBType::SuperSwap, -1);
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), -1);
}

TEST(StoredData, ChapterLevelCounts) {
    TestRig rig;
    // Chapters 0 to 3 have their own counts. The other numbers tried, including the negative -1
    // and the far too large 57, get 20 instead of an error.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 10}, {2, 15}, {3, 15}, {4, 20}, {-1, 20}, {57, 20}};
    for (auto [chapter, levels] : cases) EXPECT_EQ(PPChapterData::GetChapterLevelsCount(chapter), levels) << chapter;
}

// A fresh store already counts five chapters, so marking 6 and 7 extends the run to 7. The mark on
// 9 adds nothing until 8 is filled, and then the count jumps from 7 to 9.
TEST(StoredData, DownloadedChaptersStopAtTheFirstGap) {
    TestRig rig;
    PPChapterData::SetChapterDownloadStatus(6, 1);
    PPChapterData::SetChapterDownloadStatus(7, 1);
    PPChapterData::SetChapterDownloadStatus(9, 1);
    EXPECT_EQ(PPChapterData::GetDownloadedChapterCount(), 7);
    PPChapterData::SetChapterDownloadStatus(8, 2);  // not exactly 1: still a gap
    EXPECT_EQ(PPChapterData::GetDownloadedChapterCount(), 7);
    PPChapterData::SetChapterDownloadStatus(8, 1);
    EXPECT_EQ(PPChapterData::GetDownloadedChapterCount(), 9);
}

TEST(StoredData, PiggyWritesCapNotifyAndSaveInOrder) {
    TestRig rig;
    ASSERT_EQ(PiggyBankManager::maxLimitPiggyBank, 150);
    // The starting amount and the popup flag are set before the listeners are attached, so they
    // leave no entry. The flag starts as true to make its reset visible in the first recorded
    // notice.
    PPEconomyData::setPiggyBankAmountPP(100);
    PPEconomyData::setPiggyFullPopupShown(true);
    PlayerPrefsManager* prefsManager = PlayerPrefsManager::Instance();
    ASSERT_NE(prefsManager, nullptr);

    std::vector<std::string> seen;
    // Reads the live state at the moment of the notice. This is what reveals the order: saves=0 in
    // an entry means that the save had not yet been requested when the listener ran.
    auto record = [&](const char* name) {
        seen.push_back(std::string(name) + " amount=" + std::to_string(PPEconomyData::getPiggyBankAmount()) +
                       " popup=" + std::to_string(PPEconomyData::getPiggyFullPopupShown()) +
                       " saves=" + std::to_string(prefsManager->saveRequestCount()));
    };
    const auto fullToken = PPEconomyData::PiggyFull.Add([&] { record("full"); });
    const auto updatedToken = PPEconomyData::onPiggyBankUpdated.Add([&] { record("updated"); });

    rig.SetClockUnix(2000000000);
    // The write of 200 is cut to the limit of 150, and filling the bank also stamps the start time
    // with the clock set just before.
    PPEconomyData::setPiggyBankAmount(200);
    EXPECT_EQ(PPEconomyData::getPiggyStartTime(), 2000000000);
    PPEconomyData::setPiggyBankAmount(160);  // already full: nothing at all
    PPEconomyData::setPiggyBankAmount(120);

    const std::vector<std::string> expected = {
        "full amount=150 popup=0 saves=0",     // the full notice comes before the save
        "updated amount=150 popup=0 saves=1",
        "updated amount=120 popup=0 saves=2",
    };
    // Comparing the whole list also proves the silence of the 160 write, which would otherwise
    // show up as an extra entry.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(PPEconomyData::getPiggyBankAmount(), 120);
    // The notices are static and outlive the test, while the listeners refer to its locals, so
    // they have to be removed before it returns.
    PPEconomyData::PiggyFull.Remove(fullToken);
    PPEconomyData::onPiggyBankUpdated.Remove(updatedToken);
}

// The limit is inclusive: after 172799 seconds the timer still runs, and at 172800 it is over.
TEST(StoredData, PiggyTimerIsOverAtItsLimit) {
    TestRig rig;
    rig.SetClockUnix(1800000000);
    PPEconomyData::startPiggyTimer();
    rig.SetClockUnix(1800000000 + 172799);
    EXPECT_FALSE(PPEconomyData::IsPiggyTimerOver(PiggyBankManager::resetTime));
    rig.SetClockUnix(1800000000 + 172800);
    EXPECT_TRUE(PPEconomyData::IsPiggyTimerOver(PiggyBankManager::resetTime));
    EXPECT_EQ(PPEconomyData::GetPiggyTimeElapsedInSecs(), 172800);
}

TEST(StoredData, LivesStayWhileUnlimitedLivesRun) {
    TestRig rig;
    PPLivesData::setLivesCount(2);
    // The argument is a length in seconds from now, not a moment. While that grant runs, the later
    // write of 3 lives is dropped and the stored 2 stays.
    PPLivesData::setUnlimitedLifeEndTime(600);
    PPLivesData::setLivesCount(3);
    EXPECT_EQ(Store().GetInt("num_lives", -1), 2);
}

TEST(StoredData, UnlimitedLifeGrants) {
    TestRig rig;
    const int64_t now = 1900000000;
    rig.SetClockUnix(now);
    PPLivesData::setUnlimitedLifeEndTime(600);
    // A running grant is extended from its end, not from now: 600 + 3600 gives now + 4200. Once it
    // has run out, the next grant counts from the current clock.
    PPLivesData::AddOrSetUnlimitedLife(3600);
    EXPECT_EQ(PPLivesData::getUnlimitedLifeEndTime(), now + 4200);

    rig.SetClockUnix(now + 5000);  // the grant ran out
    PPLivesData::AddOrSetUnlimitedLife(3600);
    EXPECT_EQ(PPLivesData::getUnlimitedLifeEndTime(), now + 5000 + 3600);

    rig.SetClockUnix(now + 5000 + 3600);  // the end moment itself still counts
    EXPECT_TRUE(PPLivesData::isUnlimitedLifeActive());
    EXPECT_EQ(PPLivesData::remainingTime(), 0);
    // One second past the end, remainingTime gives -1, which keeps "over" apart from the 0 of the
    // last valid second.
    rig.SetClockUnix(now + 5000 + 3601);
    EXPECT_FALSE(PPLivesData::isUnlimitedLifeActive());
    EXPECT_EQ(PPLivesData::remainingTime(), -1);
}

TEST(StoredData, UnlimitedLifeEndPassesTheYear2038) {
    TestRig rig;
    rig.SetClockUnix(2147480000);  // an hour before the 32-bit end
    // The sum 2147480000 + 7200 is 2147487200, which is 3553 above the largest 32-bit signed
    // value, so both the addition and the stored text need 64 bits.
    PPLivesData::AddOrSetUnlimitedLife(7200);
    EXPECT_EQ(PPLivesData::getUnlimitedLifeEndTime(), 2147487200LL);
    EXPECT_TRUE(PPLivesData::isUnlimitedLifeActive());
    // A text written by the 32-bit form reads back unchanged.
    Store().SetString("unlimitedLifeEndTime", "2000000000");
    EXPECT_EQ(PPLivesData::getUnlimitedLifeEndTime(), 2000000000);
}

// The whole text must be a plain decimal number within range: trailing letters, exponents, a
// leading space and a plus sign are refused, as is a number too large for 64 bits.
TEST(StoredData, UnparsableTimesReadAsZeroWithAWarning) {
    TestRig rig;
    const std::vector<std::string> bad = {"", "abc", "12x", "1e5", " 5", "+5", "99999999999999999999"};
    for (const std::string& text : bad) {
        // Cleared for each text, so the three warnings belong to the three reads below: the end
        // time, the active check and the piggy start time.
        rig.ClearLogs();
        Store().SetString("unlimitedLifeEndTime", text);
        Store().SetString("piggy_timer_start_timestamp", text);
        EXPECT_EQ(PPLivesData::getUnlimitedLifeEndTime(), 0) << "'" << text << "'";
        EXPECT_FALSE(PPLivesData::isUnlimitedLifeActive());
        EXPECT_EQ(PPEconomyData::getPiggyStartTime(), 0) << "'" << text << "'";
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "is not a number"), 3) << "'" << text << "'";
    }
}

TEST(StoredData, ValuesSurviveTypeChangesOfAKeyAsDefaults) {
    TestRig rig;
    // A key holding another type reads the caller's default.
    Store().SetString("num_gems", "lots");
    EXPECT_EQ(PPEconomyData::getGemsAmount(), GameConfiguration::Shipped().InitialGemsAmount);
}
