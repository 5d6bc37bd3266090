// Who the player is to the server and the social network, the consent, the first-session flags,
// the session start and the chest tutorial, as the store holds them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/WallClock.h"
#include "engine/storage/PrefsStore.h"
#include "game/data/PPFirstLaunchAnalytics.h"
#include "game/data/PPForceAd.h"
#include "game/data/PPSocialData.h"
#include "game/data/PPTutorialSave.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {

// Asked for on each call and not kept, because a test may make several rigs and each begins with
// an empty store.
engine::PrefsStore& Store() { return engine::PrefsStore::Current(); }

// The first three are the stored texts, the last three the answers derived from them. In the cases
// below both social answers follow the status and not the social id, while the guest answer
// follows whether a guest id is there.
struct LoginState {
    std::string status;
    std::string guest;
    std::string fb;
    bool social;
    bool facebook;
    bool guestLoggedIn;
};

// Reads each id through its getter and straight from the store, so a changed key fails even when
// getter and setter still agree with each other.
void ExpectLogin(const LoginState& e) {
    EXPECT_EQ(Store().GetString("login_status"), e.status);
    EXPECT_EQ(PPSocialData::getGuestID(), e.guest);
    EXPECT_EQ(Store().GetString("guest_id"), e.guest);
    EXPECT_EQ(PPSocialData::getFBID(), e.fb);
    EXPECT_EQ(Store().GetString("fb_id"), e.fb);
    EXPECT_EQ(PPSocialData::isLoggedInSocial(), e.social);
    EXPECT_EQ(PPSocialData::isFacebookLoggedIn(), e.facebook);
    EXPECT_EQ(PPSocialData::isLoggedInGuest(), e.guestLoggedIn);
}

}  // namespace

TEST(AccountState, GuestAndSocialIdsInEveryOrderGiveTheLoginPairOfTheirLastMeaning) {
    using Step = std::function<void()>;
    // The steps are functions because they must run on the rig of their own case, not while the
    // table is being built.
    const Step guest = [] { PPSocialData::setGuestID("g-17"); };
    const Step fb = [] { PPSocialData::setFBID("fb-9"); };
    const Step noFb = [] { PPSocialData::setFBID(""); };
    const Step noGuest = [] { PPSocialData::setGuestID(""); };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        LoginState expected;
    };
    // A non-empty social id sets the status to "facebook", and writing a guest id, even an empty
    // one, clears it. So guest, social, empty guest takes the status from "" to "facebook" and
    // back to "", while "fb-9" stays stored. A kept social id alone therefore does not mean a
    // social login.
    const std::vector<Case> cases = {
        {"fresh installation", {}, {"", "", "", false, false, false}},
        {"guest created", {guest}, {"", "g-17", "", false, false, true}},
        {"social login, no server account yet", {fb}, {"facebook", "", "fb-9", true, true, false}},
        {"guest then social: the known social player", {guest, fb}, {"facebook", "g-17", "fb-9", true, true, true}},
        {"social then guest ends the social state", {fb, guest}, {"", "g-17", "fb-9", false, false, true}},
        {"an empty social id leaves the status", {fb, noFb}, {"facebook", "", "", true, true, false}},
        {"an empty social id on a fresh store", {noFb}, {"", "", "", false, false, false}},
        {"logout: an empty guest id", {guest, fb, noGuest}, {"", "", "fb-9", false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so that no id is carried over from the one before.
        TestRig rig;
        for (const Step& step : c.steps) step();
        ExpectLogin(c.expected);
        EXPECT_EQ(PPSocialData::getGoogleID(), "");
    }
}

// The same name reads the state without an argument and stores it with one. State 3 is among the
// cases to show that consent needs exactly 2, not at least 2.
TEST(AccountState, ConsentIsGivenOnlyAtTwo) {
    TestRig rig;
    EXPECT_EQ(PPSocialData::PrivacyPolicyState(), 0);
    for (const auto& [state, given] : std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {3, false}}) {
        PPSocialData::PrivacyPolicyState(state);
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(Store().GetInt("policy_accepted", -1), state);
        EXPECT_EQ(PPSocialData::getPolicyState(), given) << state;
    }
}

TEST(AccountState, APictureNeverCachedOrUnreadableIsFromYesterdayAtTheLocalOffset) {
    TestRig rig;  // the clock stands at 2026-01-01T00:00:00Z
    struct Case {
        int offsetMinutes;
        const char* yesterday;
    };
    // Each expected text is one day before the rig's clock, written in local time. At -300 minutes
    // the clock shows 19:00 on 31 December, so a day earlier is 19:00 on the 30th.
    for (const Case& c : {Case{120, "2025-12-31T02:00:00.000+02:00"}, Case{-300, "2025-12-30T19:00:00.000-05:00"},
                          Case{0, "2025-12-31T00:00:00.000+00:00"}}) {
        SCOPED_TRACE(c.offsetMinutes);
        engine::WallClock::SetLocalOffset(c.offsetMinutes);
        EXPECT_EQ(PPSocialData::getFBImageTime("never"), c.yesterday);
        // The setter stores the text as it comes. It is the getter that finds it unreadable and
        // falls back to yesterday.
        PPSocialData::setFBImageTime("damaged", "31/12/2025 10:00");
        EXPECT_EQ(PPSocialData::getFBImageTime("damaged"), c.yesterday);
    }
    // The offset is shared by the whole process and would otherwise reach later tests.
    engine::WallClock::UseSystemTimeZone();
    rig.ClearLogs();
    PPSocialData::setFBImageTime("fb-9", "2025-12-31T23:00:00.000+01:00");
    EXPECT_EQ(rig.CountLogs("Setting fb image time fb-9 time 2025-12-31T23:00:00.000+01:00"), 1);
    EXPECT_EQ(Store().GetString("time_fb_image_fb-9"), "2025-12-31T23:00:00.000+01:00");
    // A readable time comes back with its own offset and is not converted to the local one.
    EXPECT_EQ(PPSocialData::getFBImageTime("fb-9"), "2025-12-31T23:00:00.000+01:00");
    PPSocialData::setFBName("Ada");
    EXPECT_EQ(PPSocialData::getFBName(), "Ada");
}

TEST(FirstLaunchFlags, EachOfTheNineIsStoredUnderThePrefixAndItsName) {
    // Getter and setter are overloads of one name, so the table names each function twice and the
    // type of the member picks the right one.
    struct Flag {
        const char* name;
        bool (*get)();
        void (*set)(bool);
    };
    const std::vector<Flag> flags = {
        {"PlayPressed", PPFirstLaunchAnalytics::PlayPressed, PPFirstLaunchAnalytics::PlayPressed},
        {"LevelPopuped", PPFirstLaunchAnalytics::LevelPopuped, PPFirstLaunchAnalytics::LevelPopuped},
        {"LevelButtonPressed", PPFirstLaunchAnalytics::LevelButtonPressed, PPFirstLaunchAnalytics::LevelButtonPressed},
        {"LoadedToLevel1", PPFirstLaunchAnalytics::LoadedToLevel1, PPFirstLaunchAnalytics::LoadedToLevel1},
        {"ObjectiveShown", PPFirstLaunchAnalytics::ObjectiveShown, PPFirstLaunchAnalytics::ObjectiveShown},
        {"TutorialShown", PPFirstLaunchAnalytics::TutorialShown, PPFirstLaunchAnalytics::TutorialShown},
        {"TutorialDismissed", PPFirstLaunchAnalytics::TutorialDismissed, PPFirstLaunchAnalytics::TutorialDismissed},
        {"PrivacyPolicyAccepted", PPFirstLaunchAnalytics::PrivacyPolicyAccepted,
         PPFirstLaunchAnalytics::PrivacyPolicyAccepted},
        {"PlayLoginShown", PPFirstLaunchAnalytics::PlayLoginShown, PPFirstLaunchAnalytics::PlayLoginShown},
    };
    TestRig rig;
    for (const Flag& flag : flags) {
        SCOPED_TRACE(flag.name);
        // For the first flag this gives "FirstLaunchPlayPressed".
        const std::string key = std::string("FirstLaunch") + flag.name;
        EXPECT_FALSE(flag.get());
        flag.set(true);
        EXPECT_EQ(Store().GetInt(key, -1), 1);
        EXPECT_TRUE(flag.get());
        // Catches two flags that share a key. It works because each round ends with its own flag
        // removed.
        for (const Flag& other : flags)
            if (&other != &flag) {
                EXPECT_FALSE(other.get()) << other.name << " moved too";
            }
        flag.set(false);
        EXPECT_EQ(Store().GetInt(key, -1), 0);
        // A reader that took any non-zero number as true would fail here.
        Store().SetInt(key, 2);
        EXPECT_FALSE(flag.get()) << "only 1 reads true";
        Store().DeleteKey(key);
    }
}

TEST(SessionStart, FreshWrittenAndUnreadable) {
    TestRig rig;
    EXPECT_EQ(PPForceAd::getSessionStartTime(), 0);
    // Taken literally, a start of 0 would give an elapsed time of more than 56 years.
    EXPECT_EQ(PPForceAd::getTimeElapsedInSecs(), 0) << "no start counts as now";

    PPForceAd::setSessionStartTime();
    // The start is kept as text in Unix seconds, and this number is the rig's clock at
    // 2026-01-01T00:00:00Z.
    EXPECT_EQ(Store().GetString("last_session_started_time"), "1767225600");
    rig.SetClockUnix(1767225600 + 90);
    EXPECT_EQ(PPForceAd::getTimeElapsedInSecs(), 90);

    Store().SetString("last_session_started_time", "yesterday");
    rig.ClearLogs();
    EXPECT_EQ(PPForceAd::getSessionStartTime(), 0);
    // Counted after a single read of the damaged text, before the elapsed time is asked for.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "'yesterday' is not a number"), 1);
    // A damaged start is treated like a missing one, so the elapsed time is 0 and not a huge
    // number.
    EXPECT_EQ(PPForceAd::getTimeElapsedInSecs(), 0);
}

// The getter answers the opposite of what is stored: it is true while the tutorial is still to
// come, and the setter, which takes no value, ends that by writing 1.
TEST(ChestTutorial, IsDueUntilTheFirstChestIsClaimed) {
    TestRig rig;
    EXPECT_TRUE(PPTutorialSave::getFirstChestRewardTutorial());
    PPTutorialSave::setFirstChestRewardTutorial();
    EXPECT_EQ(Store().GetInt("collect_first_chest_reward_tutorial", -1), 1);
    EXPECT_FALSE(PPTutorialSave::getFirstChestRewardTutorial());
    Store().SetInt("collect_first_chest_reward_tutorial", 2);
    EXPECT_TRUE(PPTutorialSave::getFirstChestRewardTutorial()) << "still due unless exactly 1";
}
