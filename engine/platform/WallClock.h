#pragma once
// The wall clock in UTC: the system clock in the program, settable in tests.

#include <chrono>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint NowUtc();
    static int64_t NowUnixSeconds();

    // Tests: pin the clock to a moment; it then moves only when told to.
    static void Set(TimePoint t);
    static void Advance(std::chrono::nanoseconds d);
    static void UseSystemClock();
    static bool IsSet();
};

}  // namespace engine
