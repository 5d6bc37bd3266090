// Links the game may open, quitting, and the target frame rate.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Application.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Application;
using engine::LogLevel;

// Checks which links reach the system and what is logged about refused ones, when a quit request
// takes effect, and which frame rates are accepted. Each link case is given both to the plain
// check and to the call that opens it, and the outcome is read back from the rig, which records
// opened links and log lines. The quit test counts callbacks through a probe component, and each
// test builds its own rig.
struct UrlCase {
    const char* name;
    std::string url;
    bool opens;
    const char* logged;  // a part of the refusal line; it names the scheme and nothing after it
};

// The scheme is compared whole and without regard to case, but quoted in the log as it was
// written. Most refused links carry P-1234 or the host name as a marker, which the test then looks
// for in the log.
const UrlCase kUrlCases[] = {
    {"Https", "https://marrowick.example/help?player=P-1234", true, ""},
    {"Mailto", "mailto:support@marrowick.example?subject=Marrowick%20Support&body=P-1234", true, ""},
    {"UpperCaseHttps", "HTTPS://MARROWICK.EXAMPLE/P-1234", true, ""},
    {"MixedCaseMailto", "MailTo:support@marrowick.example", true, ""},
    {"Http", "http://marrowick.example/P-1234", false, "scheme \"http\""},
    {"File", "file:///home/player/P-1234", false, "scheme \"file\""},
    {"Javascript", "javascript:alert('P-1234')", false, "scheme \"javascript\""},
    {"UpperCaseJavascript", "JAVASCRIPT:alert('P-1234')", false, "scheme \"JAVASCRIPT\""},
    {"HttpsLookalike", "httpsx://marrowick.example/P-1234", false, "scheme \"httpsx\""},
    {"EmbeddedNewline", "https://marrowick.example/P-1234\nrm -rf ~", false, "\"https\" link holding control"},
    {"HeaderInjection", "mailto:support@marrowick.example?subject=P-1234\r\nBcc: all", false, "\"mailto\" link holding control"},
    {"EmbeddedTab", "https://marrowick.example/\tP-1234", false, "holding control"},
    {"EmbeddedDelete", "https://marrowick.example/P-1234\x7f", false, "holding control"},
    {"NoScheme", "marrowick.example/P-1234", false, "without a valid scheme"},
    {"LeadingSpace", " https://marrowick.example/P-1234", false, "without a valid scheme"},
    {"Empty", "", false, "without a valid scheme"},
    {"SchemeOnly", "https:", false, "empty \"https\""},
};

// Readable case names in test output.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class OpenUrl : public testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrl, OnlyHttpsAndMailtoWithoutControlCharactersReachTheSystem) {
    testing_support::TestRig rig;
    const UrlCase& c = GetParam();
    // The check and the opening call have to agree on each link.
    EXPECT_EQ(engine::IsOpenableUrl(c.url), c.opens);
    EXPECT_EQ(Application::OpenUrl(c.url), c.opens);
    if (c.opens) {
        EXPECT_EQ(rig.OpenedUrls(), std::vector<std::string>{c.url});
        EXPECT_EQ(rig.CountLogs(LogLevel::Warning), 0);
        return;
    }
    EXPECT_TRUE(rig.OpenedUrls().empty());
    const auto warnings = rig.LogTexts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    // Looks through lines of all levels, not just the warning, so a link's contents can't slip out
    // in an info or error line either.
    for (const auto& line : rig.Logs()) {
        EXPECT_EQ(line.text.find("P-1234"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("marrowick.example"), std::string::npos) << line.text;
    }
}

// The case name becomes part of the test's name, so it has to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Links, OpenUrl, testing::ValuesIn(kUrlCases),
                         [](const testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

struct QuitProbe : engine::Component {
    // Points at a counter owned by the test and has to be set before the quit is delivered, since
    // the callback writes through it unchecked.
    int* quits = nullptr;
    void OnApplicationQuit() override { ++*quits; }
};

TEST(Quit, EveryComponentHearsItAtTheEndOfTheFrameThenTheWorldStops) {
    testing_support::TestRig rig;
    int quits = 0;
    for (const char* name : {"a", "b"}) rig.World().CreateObject(name)->AddComponent<QuitProbe>()->quits = &quits;
    // Quitting is only a request here: neither the callbacks nor the world's quit flag change
    // until the frame is stepped.
    Application::Quit();
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(rig.World().HasQuit());
    rig.Step();
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(rig.World().HasQuit());
}

TEST(TargetFrameRate, SetValuesHoldAndNonsenseFallsBackToSixty) {
    testing_support::TestRig rig;
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    // The 0 case starts from 30, so it shows a fall back to the default rather than to the last
    // good value.
    for (const int nonsense : {0, -1}) {
        Application::SetTargetFrameRate(nonsense);
        EXPECT_EQ(Application::TargetFrameRate(), 60);
    }
}

}  // namespace
