/*
 * Checks both directions of a date-time text of one fixed form, with exactly three millisecond
 * digits and a signed offset: an instant is printed at an offset, and the text is read back to the
 * same instant. The table cases go through the call that is given an offset and then through the
 * local one, which takes it from WallClock. That offset is shared state, so the tests that set it
 * return to the system time zone before they end. The later tests cover a stepped clock, digits
 * below the millisecond and the texts that parsing must turn down.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/DateTimeText.h"
#include "tests/support/TestRig.h"

using engine::DateTimeText;
using engine::WallClock;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Midnight UTC of the date plus the time of day, so every moment built here is in UTC whatever
// zone the machine is in.
system_clock::time_point At(year_month_day date, system_clock::duration timeOfDay) {
    return system_clock::time_point(sys_days(date)) + timeOfDay;
}

struct TextCase {
    const char* name;
    system_clock::time_point utc;
    // Minutes east of UTC. The sign belongs to the whole offset: -30 prints as -00:30, where an
    // hour of zero could not carry it.
    int offsetMinutes;
    const char* text;
};

const auto kMoment = At(2026y / December / 27, 14h + 4min + 5s + 123ms);

const TextCase kTextCases[] = {
    {"plus_one_hour", kMoment, 60, "2026-12-27T15:04:05.123+01:00"},
    {"plus_five_thirty", kMoment, 330, "2026-12-27T19:34:05.123+05:30"},
    {"minus_eight", kMoment, -480, "2026-12-27T06:04:05.123-08:00"},
    {"utc", kMoment, 0, "2026-12-27T14:04:05.123+00:00"},
    {"minus_half_hour", kMoment, -30, "2026-12-27T13:34:05.123-00:30"},
    {"into_the_next_year", At(2026y / December / 31, 23h + 30min), 60, "2027-01-01T00:30:00.000+01:00"},
    {"back_over_a_leap_day", At(2024y / March / 1, 3h), -480, "2024-02-29T19:00:00.000-08:00"},
    {"before_1970", At(1969y / December / 31, 23h + 59min + 59s + 999ms), 0, "1969-12-31T23:59:59.999+00:00"},
    {"first_moment", At(1970y / January / 1, 0s), 0, "1970-01-01T00:00:00.000+00:00"},
    {"far_east", At(2026y / June / 1, 0s), 14 * 60, "2026-06-01T14:00:00.000+14:00"},
};

class DateTimeTextCases : public testing::TestWithParam<TextCase> {};

TEST_P(DateTimeTextCases, PrintsTheLocalTimeWithItsOffsetAndReadsBackTheInstant) {
    const TextCase& c = GetParam();
    EXPECT_EQ(DateTimeText::WithOffset(c.utc, c.offsetMinutes), c.text);
    // An empty optional equals no time point, so a text that fails to parse also fails here.
    EXPECT_EQ(DateTimeText::Parse(c.text), c.utc);

    // Local() has to agree with WithOffset() once the same offset is set. A failed EXPECT does not
    // leave the test, so the reset below is still reached.
    WallClock::SetLocalOffset(c.offsetMinutes);
    EXPECT_EQ(DateTimeText::Local(c.utc), c.text);
    WallClock::UseSystemTimeZone();
}

INSTANTIATE_TEST_SUITE_P(Offsets, DateTimeTextCases, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeText, NowLocalAtASetClockAndOffset) {
    testing_support::TestRig rig;
    rig.SetClock(kMoment);
    WallClock::SetLocalOffset(330);
    EXPECT_EQ(DateTimeText::NowLocal(), "2026-12-27T19:34:05.123+05:30");
    rig.Step(60);  // 1 s in frames of 1/60 s
    EXPECT_EQ(DateTimeText::NowLocal(), "2026-12-27T19:34:06.123+05:30");
    WallClock::UseSystemTimeZone();
}

TEST(DateTimeText, DropsDigitsBelowTheMillisecondTowardThePast) {
    const auto late = kMoment + 999us;
    EXPECT_EQ(DateTimeText::WithOffset(late, 0), "2026-12-27T14:04:05.123+00:00");
    // One nanosecond before 1970. Cutting toward zero would print 1970-01-01T00:00:00.000;
    // rounding down gives the millisecond before it, so reading the text back yields -1 ms, not -1
    // ns.
    const auto beforeEpoch = system_clock::time_point(-1ns);
    EXPECT_EQ(DateTimeText::WithOffset(beforeEpoch, 0), "1969-12-31T23:59:59.999+00:00");
    EXPECT_EQ(DateTimeText::Parse(DateTimeText::WithOffset(beforeEpoch, 0)), system_clock::time_point(-1ms));
}

TEST(DateTimeText, ZReadsAsUtcButIsNeverWritten) {
    EXPECT_EQ(DateTimeText::Parse("2026-12-27T14:04:05.123Z"), kMoment);
    // An offset of minus zero is read as UTC as well, though UTC itself is printed as +00:00, so
    // parsing and printing again need not return the same text.
    EXPECT_EQ(DateTimeText::Parse("2026-12-27T14:04:05.123-00:00"), kMoment);
}

TEST(DateTimeText, TextsOutOfTheFormReadAsNothing) {
    // The last two texts are real dates in the right form. A 64-bit count of nanoseconds from 1970
    // reaches roughly from 1677 to 2262, so they have to be refused rather than wrapped.
    for (const char* text : {
             "",
             "2026-12-27T15:04:05+01:00",          // no milliseconds
             "2026-12-27T15:04:05.1234+01:00",     // too many digits
             "2026-12-27T15:04:05.12+01:00",       // too few
             "2026-12-27t15:04:05.123+01:00",      // lower-case t
             "2026-12-27 15:04:05.123+01:00",      // a space for T
             "2026-12-27T15:04:05.123z",           // lower-case z
             "2026-12-27T15:04:05.123",            // no offset
             "2026-12-27T15:04:05.123+0100",       // offset without its colon
             "2026-12-27T15:04:05.123+01",         // half an offset
             "2026-12-27T15:04:05.123+24:00",      // offset hours
             "2026-12-27T15:04:05.123+01:60",      // offset minutes
             "2026-12-27T15:04:05.123+01:00 ",     // trailing space
             "2026-12-27T15:04:05.123+01:00Z",     // both
             "2026-13-27T15:04:05.123+01:00",      // month 13
             "2026-00-27T15:04:05.123+01:00",      // month 0
             "2026-02-29T15:04:05.123+01:00",      // not a leap year
             "2026-04-31T15:04:05.123+01:00",      // April has 30 days
             "2026-12-00T15:04:05.123+01:00",      // day 0
             "2026-12-27T24:00:00.000+01:00",      // hour 24
             "2026-12-27T15:60:05.123+01:00",      // minute 60
             "2026-12-27T15:04:60.123+01:00",      // a leap second
             "2026-12-27T15:04:05,123+01:00",      // a comma
             "+2026-12-27T15:04:05.123+01:00",     // a sign on the year
             "2026-1-27T15:04:05.123+01:00",       // one-digit month
             "20a6-12-27T15:04:05.123+01:00",      // a letter
             "0001-01-01T00:00:00.000+00:00",      // outside the system clock
             "9999-12-31T23:59:59.999+00:00",
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DateTimeText::Parse(text), std::nullopt);
    }
    // The counterpart to the refused 29 February 2026: the day depends on the year, and 2024 is a
    // leap year.
    EXPECT_TRUE(DateTimeText::Parse("2024-02-29T15:04:05.123+01:00"));
}

}  // namespace
