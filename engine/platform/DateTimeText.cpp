/*
 * Prints and reads one fixed-width date-time text in whole milliseconds. WithOffset adds the
 * offset to the UTC instant and splits the sum into day and time of day, so the printed fields are
 * local. Parse picks fields by position, checks them, and subtracts the offset to return to UTC.
 */
#include "engine/platform/DateTimeText.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
constexpr int kMaxOffsetMinutes = 23 * 60 + 59;

// Exactly `count` digits at `at`.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    // Running out of text gives nothing instead of reading past the end, so Parse can ask for
    // fields before it checks the length.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool CharAt(std::string_view text, size_t at, char c) { return at < text.size() && text[at] == c; }
}  // namespace

std::string DateTimeText::Local(WallClock::TimePoint utc) {
    return WithOffset(utc, WallClock::LocalOffsetMinutesAt(utc));
}

std::string DateTimeText::WithOffset(WallClock::TimePoint utc, int offsetMinutes) {
    using namespace std::chrono;
    offsetMinutes = std::clamp(offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes);
    const sys_time<milliseconds> local = floor<milliseconds>(utc) + minutes(offsetMinutes);
    // Flooring matters before 1970: one millisecond before the epoch must fall on 1969-12-31 at
    // 23:59:59.999, not on 1970-01-01 with a negative time.
    const sys_days day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss<milliseconds> time(local - day);
    // The sign is printed apart from the digits: -90 gives "-", then 90 / 60 = 1 and 90 % 60 = 30,
    // so "-01:30".
    const int offsetAbs = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;

    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()),
                  offsetMinutes < 0 ? '-' : '+', offsetAbs / 60, offsetAbs % 60);
    return buffer;
}

std::optional<WallClock::TimePoint> DateTimeText::Parse(std::string_view text) {
    using namespace std::chrono;
    // 2026-12-27T15:04:05.123+01:00
    // 0123456789012345678901234567
    const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    const auto ms = Digits(text, 20, 3);
    if (!y || !mo || !d || !h || !mi || !s || !ms) return std::nullopt;
    if (!CharAt(text, 4, '-') || !CharAt(text, 7, '-') || !CharAt(text, 10, 'T') || !CharAt(text, 13, ':') ||
        !CharAt(text, 16, ':') || !CharAt(text, 19, '.'))
        return std::nullopt;

    int offsetMinutes = 0;
    // The exact lengths, 24 with "Z" and 29 with an offset, are what refuse trailing text.
    if (text.size() == 24 && text[23] == 'Z') {
        offsetMinutes = 0;
    } else if (text.size() == 29 && (text[23] == '+' || text[23] == '-') && CharAt(text, 26, ':')) {
        const auto oh = Digits(text, 24, 2), om = Digits(text, 27, 2);
        if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
        // The sign covers hours and minutes together: "-01:30" is -(60 + 30) = -90.
        offsetMinutes = (*oh * 60 + *om) * (text[23] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }

    const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
    // ok() refuses days such as 30 February. A leap second written as 60 is refused too.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;

    // The fields are local, so the offset comes off: 15:04 at +01:00 is 14:04 UTC.
    const sys_time<milliseconds> instant = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s) +
                                           milliseconds(*ms) - minutes(offsetMinutes);
    using Duration = WallClock::TimePoint::duration;
    // Checked in milliseconds before converting, because a four-digit year can lie beyond what the
    // clock's finer unit holds and the conversion would overflow.
    if (instant.time_since_epoch() < ceil<milliseconds>(Duration::min()) ||
        instant.time_since_epoch() > floor<milliseconds>(Duration::max()))
        return std::nullopt;
    return WallClock::TimePoint(duration_cast<Duration>(instant.time_since_epoch()));
}

}  // namespace engine
