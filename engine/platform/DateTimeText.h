#pragma once
// The fixed local date-time text: ISO 8601 with milliseconds and the local offset,
// "2026-12-27T15:04:05.123+01:00" (UTC itself prints "+00:00"). Reading takes exactly that form,
// or "Z" in place of the offset, and gives back the instant; nothing else reads (no other
// precision, no lower-case letters, no space for "T"), nor a date that does not exist.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WallClock.h"

namespace engine {

class DateTimeText {
public:
    // At the local offset of that moment (WallClock::LocalOffsetMinutesAt).
    static std::string Local(WallClock::TimePoint utc);
    static std::string NowLocal() { return Local(WallClock::NowUtc()); }
    // At a given offset, limited to what the text can show (under 24 hours either way).
    static std::string WithOffset(WallClock::TimePoint utc, int offsetMinutes);

    // Sub-millisecond digits are dropped toward the past when printing, so a text reads back to
    // the instant floored to the millisecond. Instants outside the system clock's range read as
    // nothing.
    static std::optional<WallClock::TimePoint> Parse(std::string_view text);
};

}  // namespace engine
