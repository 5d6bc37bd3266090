// The analytics events as the log shows them; nothing is sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/PPLevelData.h"
#include "game/social/Analytics.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {

// Sets the stored level data, calls the tracking functions and compares the log lines they leave,
// in order and in full. This filter keeps the info lines that carry the analytics prefix, so other
// logging does not disturb the comparison.
std::vector<std::string> AnalyticsLines(const TestRig& rig) {
    std::vector<std::string> lines;
    // Searching backwards from position 0 can match only at the very start, so a text with the
    // prefix further in is left out.
    for (const std::string& text : rig.LogTexts(engine::LogLevel::Info))
        if (text.rfind("Analytics: ", 0) == 0) lines.push_back(text);
    return lines;
}

}  // namespace

TEST(Analytics, ALevelUpReportsTheStoredNextLevelAndItsMilestones) {
    struct Case {
        int nextLevel;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {5,
         {"Analytics: af_levelup level=5", "Analytics: af_levelup_5", "Analytics: fb_mobile_level_achieved fb_level=5",
          "Analytics: vx_level_completed level=4 bubbles_left=3"}},
        {4,
         {"Analytics: af_levelup level=4", "Analytics: fb_mobile_level_achieved fb_level=4",
          "Analytics: vx_level_completed level=3 bubbles_left=3"}},
        {10,
         {"Analytics: af_levelup level=10", "Analytics: af_levelup_10", "Analytics: fb_mobile_level_achieved fb_level=10",
          "Analytics: vx_level_completed level=9 bubbles_left=3"}},
    };
    TestRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextLevel);
        // All cases share one rig, so the lines of the case before have to go first.
        rig.ClearLogs();
        // The call below is given only the bubbles left; the level comes from this stored value.
        // With 5 stored, level 4 is reported as completed, and 5 and 10 add a milestone line where
        // 4 does not.
        PPLevelData::setNextLevel(c.nextLevel);
        Analytics::trackLevelUp(3);
        EXPECT_EQ(AnalyticsLines(rig), c.lines);
    }
}

TEST(Analytics, AFailureReportsTheStoredFailedLevelAndAStartItsOwn) {
    TestRig rig;
    // The failed level is read from here: the 17 passed below is the number of bubbles left on the
    // board.
    PPLevelData::setLastLevelFailed(8);
    Analytics::trackLevelFailed(17);
    Analytics::trackLevelStarted(9);
    EXPECT_EQ(AnalyticsLines(rig), (std::vector<std::string>{"Analytics: vx_level_failed level=8 bubbles_left_on_board=17",
                                                             "Analytics: vx_level_started level=9"}));
}

TEST(Analytics, ANewPlayerIsReportedWithoutItsIdAndThenLogsIn) {
    TestRig rig;
    Analytics::trackCreateRole("guest-secret-7");
    Analytics::trackLogin();
    EXPECT_EQ(AnalyticsLines(rig),
              (std::vector<std::string>{"Analytics: af_createrole", "Analytics: af_login", "Analytics: af_login"}));
    // Searches the log for the id itself, so a line without the analytics prefix would count too.
    EXPECT_EQ(rig.CountLogs("guest-secret-7"), 0);
}
