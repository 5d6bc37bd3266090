/*
 * Converts between a UTC tick count with its kind and the packed 64-bit number. Parse goes through
 * FromBinary to FromTicks, whose range check decides whether decoded ticks are accepted; ToText
 * goes back through ToBinary. FromTimePoint skips that check and relies on the system clock's span
 * lying inside the tick range.
 */
#include "engine/platform/BinaryDateTime.h"

#include "engine/platform/DecimalText.h"

namespace engine {

namespace {
constexpr uint64_t kLocalBit = uint64_t{1} << 63;
constexpr uint64_t kUtcBit = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = kUtcBit - 1;
// Where a stored local tick count wraps round to negative.
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
}  // namespace

BinaryDateTime BinaryDateTime::FromTimePoint(WallClock::TimePoint utc, DateTimeKind kind) {
    const Ticks sinceEpoch = std::chrono::floor<Ticks>(utc.time_since_epoch());
    return BinaryDateTime(sinceEpoch.count() + kUnixEpochTicks, kind);
}

std::optional<BinaryDateTime> BinaryDateTime::FromTicks(int64_t utcTicks, DateTimeKind kind) {
    const int64_t lowest = kind == DateTimeKind::Local ? kMinLocalTicks : 0;
    if (utcTicks < lowest || utcTicks > kMaxTicks) return std::nullopt;
    return BinaryDateTime(utcTicks, kind);
}

std::optional<BinaryDateTime> BinaryDateTime::FromBinary(int64_t binary) {
    const uint64_t bits = static_cast<uint64_t>(binary);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // Bit 63 is tested first, so a value with both top bits set reads as local.
    if (bits & kLocalBit) {
        // A stored 2^62 - 1 becomes -1, the tick before 0001-01-01 UTC. The smallest value moved,
        // 2^62 - kTicksPerDay + 1, becomes exactly kMinLocalTicks; stored values between kMaxTicks
        // and there stay positive and FromTicks refuses them.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        return FromTicks(ticks, DateTimeKind::Local);
    }
    return FromTicks(ticks, (bits & kUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::optional<BinaryDateTime> BinaryDateTime::Parse(std::string_view text) {
    const std::optional<int64_t> binary = DecimalText::ParseInt64(text);
    if (!binary) return std::nullopt;
    return FromBinary(*binary);
}

int64_t BinaryDateTime::ToBinary() const {
    switch (kind_) {
    case DateTimeKind::Local: {
        // A negative count has its top bits set and would spoil the kind. Adding 2^62 clears them:
        // -1 becomes 2^62 - 1, and only then is the local bit put on.
        const int64_t stored = utcTicks_ < 0 ? utcTicks_ + kTicksCeiling : utcTicks_;
        return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalBit);
    }
    case DateTimeKind::Utc: return static_cast<int64_t>(static_cast<uint64_t>(utcTicks_) | kUtcBit);
    case DateTimeKind::Unspecified: break;
    }
    return utcTicks_;
}

std::string BinaryDateTime::ToText() const { return DecimalText::Format(ToBinary()); }

std::optional<WallClock::TimePoint> BinaryDateTime::ToTimePoint() const {
    using Duration = WallClock::TimePoint::duration;
    const Ticks sinceEpoch(utcTicks_ - kUnixEpochTicks);
    // Compare in ticks: the clock's own unit (ns) cannot hold the far years.
    if (sinceEpoch < std::chrono::ceil<Ticks>(Duration::min()) ||
        sinceEpoch > std::chrono::floor<Ticks>(Duration::max()))
        return std::nullopt;
    return WallClock::TimePoint(std::chrono::duration_cast<Duration>(sinceEpoch));
}

}  // namespace engine
