/*
 * Checks how wall-clock time becomes whole Unix seconds, how those seconds are written and read as
 * decimal text, and how the local offset from UTC is found. The clock tests set the rig's clock
 * and then read it through WallClock, and the parameterised ones pass the resulting text back
 * through DecimalText. The offset tests change the TZ environment variable for one scope at a
 * time. A fixed offset stays in force until the system zone is asked for again, so the order of
 * those calls matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "engine/platform/DecimalText.h"
#include "engine/platform/WallClock.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestRig.h"

using engine::DecimalText;
using engine::WallClock;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// One moment and the readings expected from it. The two results differ only where the seconds do
// not fit in 32 bits.
struct UnixCase {
    const char* name;
    nanoseconds sinceEpoch;
    int64_t seconds;
    int32_t seconds32;
};

// Truncation toward zero on both sides of 1970, and the 32-bit form held at its limits.
const UnixCase kUnixCases[] = {
    {"epoch", 0ns, 0, 0},
    {"just_under_a_second", 999'999'999ns, 0, 0},
    {"a_moment_2026", 1'798'383'845'123'456'789ns, 1'798'383'845, 1'798'383'845},
    {"before_1970_truncates_up", -1'500'000'000ns, -1, -1},
    {"just_before_1970", -1ns, 0, 0},
    {"last_int32_second", 2'147'483'647'999'999'999ns, 2'147'483'647, 2'147'483'647},
    {"past_2038", 2'147'483'648'000'000'000ns, 2'147'483'648, std::numeric_limits<int32_t>::max()},
    {"far_before_1970", -2'147'483'649'000'000'000ns, -2'147'483'649, std::numeric_limits<int32_t>::min()},
};

class UnixSecondsTest : public testing::TestWithParam<UnixCase> {};

// For -1.5 s the expected result is -1, where rounding down would give -2.
TEST_P(UnixSecondsTest, TruncatesTowardZeroAndPrintsDecimal) {
    testing_support::TestRig rig;
    const UnixCase& c = GetParam();
    // The cast turns nanoseconds into the clock's own tick, which may be coarser on some standard
    // libraries.
    rig.SetClock(system_clock::time_point(duration_cast<system_clock::duration>(c.sinceEpoch)));
    EXPECT_EQ(WallClock::NowUnixSeconds(), c.seconds);
    EXPECT_EQ(WallClock::NowUnixSeconds32(), c.seconds32);
    EXPECT_EQ(WallClock::NowUnixSecondsText(), std::to_string(c.seconds));
    EXPECT_EQ(WallClock::NowUnixSeconds32Text(), std::to_string(c.seconds32));
    // What is written reads back unchanged.
    EXPECT_EQ(DecimalText::ParseInt64(WallClock::NowUnixSecondsText()), c.seconds);
    // Past the 32-bit range this text holds the limit, not the true second: 2,147,483,648 is
    // written and read back as 2147483647.
    EXPECT_EQ(DecimalText::ParseInt32(WallClock::NowUnixSeconds32Text()), c.seconds32);
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Moments, UnixSecondsTest, testing::ValuesIn(kUnixCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WallClock, UnixSecondsFollowTheRigFrames) {
    testing_support::TestRig rig;
    rig.SetClockUnix(1'767'225'600);
    // 59 frames of 1/60 s are about 0.98 s, which truncates to the same second; the 60th frame
    // completes it.
    rig.Step(59);
    EXPECT_EQ(WallClock::NowUnixSeconds(), 1'767'225'600);
    rig.Step(1);
    EXPECT_EQ(WallClock::NowUnixSeconds(), 1'767'225'601);
}

// A text and what each parser makes of it; nullopt means the text is refused, not read as zero or
// held at a limit.
struct ReadCase {
    const char* text;
    std::optional<int64_t> as64;
    std::optional<int32_t> as32;
};

// The range cases come in pairs, the limit itself and one past it, for both widths. The rest are
// forms other number parsers often accept: spaces, a plus sign, exponents, hex and trailing
// characters.
const ReadCase kReadCases[] = {
    {"0", 0, 0},
    {"-0", 0, 0},
    {"007", 7, 7},
    {"1767225600", 1'767'225'600, 1'767'225'600},
    {"-86400", -86'400, -86'400},
    {"2147483647", 2'147'483'647, 2'147'483'647},
    {"-2147483648", -2'147'483'648LL, std::numeric_limits<int32_t>::min()},
    {"2147483648", 2'147'483'648LL, std::nullopt},
    {"-2147483649", -2'147'483'649LL, std::nullopt},
    {"9223372036854775807", std::numeric_limits<int64_t>::max(), std::nullopt},
    {"-9223372036854775808", std::numeric_limits<int64_t>::min(), std::nullopt},
    {"9223372036854775808", std::nullopt, std::nullopt},
    {"-9223372036854775809", std::nullopt, std::nullopt},
    {"99999999999999999999999", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {"--1", std::nullopt, std::nullopt},
    {"+1", std::nullopt, std::nullopt},
    {" 1", std::nullopt, std::nullopt},
    {"1 ", std::nullopt, std::nullopt},
    {"1\n", std::nullopt, std::nullopt},
    {"1.0", std::nullopt, std::nullopt},
    {"1e3", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, std::nullopt},
    {"12a", std::nullopt, std::nullopt},
    {"1,000", std::nullopt, std::nullopt},
    {"\xd9\xa1", std::nullopt, std::nullopt},  // an Arabic-Indic digit one
};

TEST(DecimalText, ReadsOnlyAnOptionalMinusAndDigitsInRange) {
    for (const ReadCase& c : kReadCases) {
        // Names the text in any failure, since all cases share the same two lines.
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(DecimalText::ParseInt64(c.text), c.as64);
        EXPECT_EQ(DecimalText::ParseInt32(c.text), c.as32);
    }
}

TEST(DecimalText, ReadsOnlyTheGivenSpan) {
    // A view into a longer text must not read past its end.
    const std::string text = "12345";
    // The character after the view is the digit 3, so reading too far would give 123 or more
    // instead of 12.
    EXPECT_EQ(DecimalText::ParseInt64(std::string_view(text).substr(0, 2)), 12);
    // An empty view has a valid pointer with digits behind it, so the length alone must tell that
    // there is nothing to read.
    EXPECT_EQ(DecimalText::ParseInt64(std::string_view(text).substr(0, 0)), std::nullopt);
}

TEST(DecimalText, FormatsTheLimits) {
    // The lowest value has no positive counterpart in 64 bits, so a formatter that negates first
    // would overflow here.
    EXPECT_EQ(DecimalText::Format(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(DecimalText::Format(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(DecimalText::Format(0), "0");
    EXPECT_EQ(DecimalText::Format(-5), "-5");
}

// The system time zone through TZ, restored afterwards (tzset re-reads it).
class SystemZone {
public:
    // Members are initialised before the constructor body runs, so TZ already holds the new zone
    // when tzset reads it.
    explicit SystemZone(const char* tz) : env_("TZ", std::string(tz)) { tzset(); }
    ~SystemZone() { tzset(); }

private:
    testing_support::ScopedEnv env_;
};

// Noon by default, hours away from a daylight saving change; tests near a change pass their own
// hour.
system_clock::time_point Utc(year_month_day date, hours h = 12h) { return sys_days(date) + h; }

TEST(WallClock, LocalOffsetFollowsTheSystemZoneAndItsDaylightSaving) {
    // Drops any fixed offset, which would otherwise hide the zones set below.
    WallClock::UseSystemTimeZone();
    {
        // POSIX counts the offset westward, so the minus sign means east of UTC: 5 * 60 + 30 = 330
        // minutes.
        SystemZone zone("IST-5:30");
        EXPECT_EQ(WallClock::LocalOffsetMinutesAt(Utc(2026y / January / 15)), 330);
    }
    {
        // POSIX rules need no zone files: Pacific time, summer from March to November.
        SystemZone zone("PST8PDT,M3.2.0,M11.1.0");
        // Eight hours west is -8 * 60 = -480; daylight saving adds an hour, giving -420 in July.
        EXPECT_EQ(WallClock::LocalOffsetMinutesAt(Utc(2026y / January / 15)), -480);
        EXPECT_EQ(WallClock::LocalOffsetMinutesAt(Utc(2026y / July / 15)), -420);
        // 2026-03-08 02:00 PST is 10:00 UTC, the change itself.
        EXPECT_EQ(WallClock::LocalOffsetMinutesAt(Utc(2026y / March / 8, 10h) - 1s), -480);
        // The new offset holds from the very second of the change, while the second before it
        // still has the old one.
        EXPECT_EQ(WallClock::LocalOffsetMinutesAt(Utc(2026y / March / 8, 10h)), -420);
    }
    {
        SystemZone zone("UTC0");
        EXPECT_EQ(WallClock::LocalOffsetMinutes(), 0);
    }
}

TEST(WallClock, SetLocalOffsetHoldsForEveryMomentUntilTheSystemZoneIsBack) {
    SystemZone zone("IST-5:30");
    // Differs from the zone in TZ, 330, so a reading shows which of the two was used.
    WallClock::SetLocalOffset(-480);
    EXPECT_TRUE(WallClock::IsLocalOffsetSet());
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), -480);
    // A June date under Pacific rules would give -420; the fixed offset has no daylight saving and
    // stays at -480.
    EXPECT_EQ(WallClock::LocalOffsetMinutesAt(Utc(1999y / June / 1)), -480);
    WallClock::UseSystemTimeZone();
    EXPECT_FALSE(WallClock::IsLocalOffsetSet());
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), 330);
}

}  // namespace
