#pragma once
// The wall clock in UTC, with the local offset of the system time zone: the system clock in the
// program, both settable in tests.

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint NowUtc();
    // Whole seconds since 1970-01-01 00:00 UTC, truncated toward zero.
    static int64_t NowUnixSeconds();
    // The same, in 32 bits: saturated at the int32 limits (from 2038-01-19 03:14:07 UTC it stays
    // there instead of wrapping into the past).
    static int32_t NowUnixSeconds32();
    // Decimal texts of the two, as they are stored.
    static std::string NowUnixSecondsText();
    static std::string NowUnixSeconds32Text();

    // Local time minus UTC, in whole minutes (a historic offset with seconds is truncated, so a
    // local text and its offset always give back the same instant): the system time zone at that
    // moment (daylight saving included), or the offset set for tests.
    static int LocalOffsetMinutes();
    static int LocalOffsetMinutesAt(TimePoint utc);

    // Tests: pin the clock to a moment; it then moves only when told to.
    static void Set(TimePoint t);
    static void Advance(std::chrono::nanoseconds d);
    static void UseSystemClock();
    static bool IsSet();

    // Tests: a fixed local offset for every moment, until UseSystemTimeZone.
    static void SetLocalOffset(int minutes);
    static void UseSystemTimeZone();
    static bool IsLocalOffsetSet();
};

}  // namespace engine
