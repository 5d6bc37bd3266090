#pragma once
// The 64-bit binary form of a date-time, stored as signed decimal text: ticks of 100 ns since
// 0001-01-01 00:00 in the low 62 bits, the kind on top. Bit 63 marks the local kind, whose ticks
// are the moment in UTC; bit 62 alone marks UTC; neither is an unspecified kind, read as UTC.
// A local moment just before 0001-01-01 UTC (a local time early on the first day, east of
// Greenwich) is stored plus 2^62 and read back as negative when above 2^62 minus one day.
//
// A value here is always a moment in UTC plus the kind it was written with, so moments of any
// kind compare directly.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WallClock.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

class BinaryDateTime {
public:
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using UnixTime = std::chrono::sys_time<Ticks>;

    static constexpr int64_t kTicksPerDay = 864'000'000'000;
    // 9999-12-31 23:59:59.9999999.
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    // The earliest local moment the form can hold (one day less one tick before 0001-01-01 UTC).
    static constexpr int64_t kMinLocalTicks = -kTicksPerDay + 1;

    // Any moment of the system clock fits (it spans about 1678 to 2262); sub-tick digits are
    // dropped toward the past.
    static BinaryDateTime FromTimePoint(WallClock::TimePoint utc, DateTimeKind kind);
    static BinaryDateTime NowUtc() { return FromTimePoint(WallClock::NowUtc(), DateTimeKind::Utc); }
    static BinaryDateTime NowLocal() { return FromTimePoint(WallClock::NowUtc(), DateTimeKind::Local); }
    // Nothing when the ticks are outside what the kind can hold.
    static std::optional<BinaryDateTime> FromTicks(int64_t utcTicks, DateTimeKind kind);

    // The number form and its decimal text; nothing for a value that does not decode (ticks
    // beyond kMaxTicks, or a text that is not a 64-bit decimal number).
    static std::optional<BinaryDateTime> FromBinary(int64_t binary);
    static std::optional<BinaryDateTime> Parse(std::string_view text);
    int64_t ToBinary() const;
    std::string ToText() const;

    int64_t UtcTicks() const { return utcTicks_; }
    DateTimeKind Kind() const { return kind_; }
    UnixTime ToUnixTime() const { return UnixTime(Ticks(utcTicks_ - kUnixEpochTicks)); }
    // Nothing outside the system clock's range.
    std::optional<WallClock::TimePoint> ToTimePoint() const;

    // Equal in moment and kind; compare moments through UtcTicks or ToUnixTime.
    friend bool operator==(const BinaryDateTime&, const BinaryDateTime&) = default;

private:
    BinaryDateTime(int64_t utcTicks, DateTimeKind kind) : utcTicks_(utcTicks), kind_(kind) {}

    int64_t utcTicks_;
    DateTimeKind kind_;
};

}  // namespace engine
