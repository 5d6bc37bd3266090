#pragma once
// The game server's number rule, in one place. The server holds every number as a 32-bit float:
// written, an int goes out as that float printed the way "%.7G" prints it in the C locale
// ("9999999", "1E+07", "1.234568E+07"); read, any number becomes that float, truncated toward
// zero and saturated to the int range. Every number exchanged with the server goes through here.

#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <utility>

namespace engine {

// "%.7G" of the value in the C locale, whatever the global locale is.
std::string FormatWireNumber(float value);
// An int as the server prints it: rounded to the nearest float first (12345678 -> "1.234568E+07").
std::string FormatWireInt(int value);
// Any JSON number as the server reads it into an int (12.7 -> 12, 3E+09 -> 2147483647).
int ReadWireInt(double number);

// Truncated toward zero and clamped to I's range; NaN gives 0.
template <std::integral I> I SaturatingTruncate(double value) {
    if (std::isnan(value)) return 0;
    // max + 1 is a power of two, so it is exact in a double even where max is not.
    constexpr double kAboveMax = static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
    constexpr double kMin = static_cast<double>(std::numeric_limits<I>::min());
    const double t = std::trunc(value);
    if (t >= kAboveMax) return std::numeric_limits<I>::max();
    if (t < kMin) return std::numeric_limits<I>::min();
    return static_cast<I>(t);
}

// An integer clamped to I's range.
template <std::integral I, std::integral J> I SaturatingCast(J value) {
    if (std::cmp_less(value, std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (std::cmp_greater(value, std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

}  // namespace engine
