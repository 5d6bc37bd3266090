/*
 * Pins down how a date is packed into 64 bits and written as a signed decimal: ticks of 100 ns
 * since the start of year 1 in the low 62 bits, the kind in the two above. One known value is
 * decoded and encoded again, then moments of each kind make the round trip through text, and a
 * table of raw values probes the limits of decoding. Further tests cover the wrap of negative
 * local ticks, malformed text, the link to the wall clock, and years that the system clock can't
 * hold.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/BinaryDateTime.h"
#include "tests/support/TestRig.h"

using engine::BinaryDateTime;
using engine::DateTimeKind;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Added to negative local ticks when they are packed, so that they fit in the 62 tick bits.
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
// This is also the sign bit, so the text of a local value starts with a minus.
constexpr uint64_t kLocalBit = uint64_t{1} << 63;
constexpr uint64_t kUtcBit = uint64_t{1} << 62;

// Keeps the bit pattern and changes only the type; a value with bit 63 set comes out negative, as
// the stored form has it.
int64_t Bits(uint64_t bits) { return static_cast<int64_t>(bits); }

// The stored default of the next-life moment.
constexpr const char* kKnownText = "-8586032189287672718";

// Adding 2^63 to the known text clears the local bit and leaves 637339847567103090 ticks, the same
// count the decode table uses.
TEST(BinaryDateTime, KnownLocalValueDecodesToItsUtcMomentAndEncodesBack) {
    const std::optional<BinaryDateTime> value = BinaryDateTime::Parse(kKnownText);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Kind(), DateTimeKind::Local);
    const auto expected = sys_days(2020y / August / 25) + 20h + 39min + 16s + 710309us;
    EXPECT_EQ(value->ToUnixTime(), expected);
    EXPECT_EQ(value->ToTimePoint(), system_clock::time_point(expected));
    EXPECT_EQ(value->ToText(), kKnownText);
    // The local offset plays no part: the ticks are UTC.
    engine::WallClock::SetLocalOffset(330);
    EXPECT_EQ(BinaryDateTime::Parse(kKnownText)->ToUnixTime(), expected);
    EXPECT_EQ(BinaryDateTime::Parse(kKnownText)->ToText(), kKnownText);
    // The offset is static and there is no rig in this test, so without this line it would carry
    // over into later tests.
    engine::WallClock::UseSystemTimeZone();
}

struct RoundTripCase {
    const char* name;
    system_clock::time_point moment;
};

// The two extremes are as far as a clock counting nanoseconds in 64 bits reaches, about 292 years
// either side of 1970.
const RoundTripCase kMoments[] = {
    {"unix_epoch", system_clock::time_point{}},
    {"rig_start_2026", system_clock::time_point(1'767'225'600s)},
    {"with_sub_tick_digits", system_clock::time_point(1'798'383'845'123'456'789ns)},
    {"before_1970", system_clock::time_point(-1'234'567'891'234'567'800ns)},
    {"earliest_clock_moment", system_clock::time_point::min()},
    {"latest_clock_moment", system_clock::time_point::max()},
};

class BinaryRoundTrip : public testing::TestWithParam<std::tuple<RoundTripCase, DateTimeKind>> {};

// The expected moment is rounded with floor, which matters for the earliest one: its nanoseconds
// end in 808 below zero and go down to -900, where cutting the digits off would give -800. The
// comparison is made in ticks, since that result lies just before the clock's own minimum.
TEST_P(BinaryRoundTrip, TextReadsBackTheSameMomentAndKind) {
    const auto& [c, kind] = GetParam();
    const BinaryDateTime value = BinaryDateTime::FromTimePoint(c.moment, kind);
    EXPECT_EQ(value.Kind(), kind);
    // Ticks of 100 ns, the clock's nanoseconds dropped toward the past.
    EXPECT_EQ(value.ToUnixTime(), floor<BinaryDateTime::Ticks>(c.moment));
    const std::string text = value.ToText();
    const std::optional<BinaryDateTime> back = BinaryDateTime::Parse(text);
    ASSERT_TRUE(back) << text;
    // Equality takes in the kind as well as the ticks, so a lost kind fails here too.
    EXPECT_EQ(*back, value);
    EXPECT_EQ(back->ToText(), text);

    const uint64_t bits = static_cast<uint64_t>(value.ToBinary());
    EXPECT_EQ((bits & kLocalBit) != 0, kind == DateTimeKind::Local);
    EXPECT_EQ((bits & kUtcBit) != 0, kind == DateTimeKind::Utc);
    // The low bits equal the ticks directly because all these moments lie well after year 1;
    // negative local ticks would be stored wrapped.
    EXPECT_EQ(static_cast<int64_t>(bits & (kUtcBit - 1)), value.UtcTicks());
}

INSTANTIATE_TEST_SUITE_P(MomentsAndKinds, BinaryRoundTrip,
                         testing::Combine(testing::ValuesIn(kMoments),
                                          testing::Values(DateTimeKind::Local, DateTimeKind::Utc,
                                                          DateTimeKind::Unspecified)),
                         [](const auto& info) {
                             const DateTimeKind kind = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (kind == DateTimeKind::Local ? "_local"
                                     : kind == DateTimeKind::Utc ? "_utc"
                                                                 : "_unspecified");
                         });

// One moment under two kinds has the same ticks, yet the values differ, because the kind is part
// of equality. A day's difference is 864,000,000,000 ticks.
TEST(BinaryDateTime, KindsOfOneMomentCompareByTheirUtcTicks) {
    const auto moment = system_clock::time_point(1'767'225'600s);
    const BinaryDateTime local = BinaryDateTime::FromTimePoint(moment, DateTimeKind::Local);
    const BinaryDateTime utc = BinaryDateTime::FromTimePoint(moment, DateTimeKind::Utc);
    EXPECT_EQ(local.UtcTicks(), utc.UtcTicks());
    EXPECT_NE(local, utc);
    EXPECT_NE(local.ToText(), utc.ToText());
    EXPECT_EQ(BinaryDateTime::FromTimePoint(moment + 24h, DateTimeKind::Local).UtcTicks() - local.UtcTicks(),
              BinaryDateTime::kTicksPerDay);
}

TEST(BinaryDateTime, NowFollowsTheWallClock) {
    testing_support::TestRig rig;
    rig.SetClockUnix(1'767'225'600);
    EXPECT_EQ(BinaryDateTime::NowLocal().ToUnixTime(), sys_seconds(1'767'225'600s));
    EXPECT_EQ(BinaryDateTime::NowLocal().Kind(), DateTimeKind::Local);
    EXPECT_EQ(BinaryDateTime::NowUtc().Kind(), DateTimeKind::Utc);
    rig.Step(60);
    // Sixty steps move the clock on by one second; the floor leaves room for a fraction beyond it.
    EXPECT_EQ(floor<seconds>(BinaryDateTime::NowUtc().ToUnixTime()), sys_seconds(1'767'225'601s));
}

struct DecodeCase {
    const char* name;
    int64_t binary;
    std::optional<int64_t> utcTicks;  // nothing: does not decode
    // Compared only when the value decodes; in a refused case it just tells which kind the bits
    // ask for.
    DateTimeKind kind;
};

// Local tick bits in the last day below 2^62 have 2^62 taken off: 2^62 - 1 reads as -1, and the
// earliest accepted value as one tick less than a full day before year 1. One lower would be
// exactly a day back and is refused. With both top bits set, the 5 comes back as 5 only if bit 62
// is masked out first.
const DecodeCase kDecodeCases[] = {
    {"zero_is_unspecified_year_one", 0, 0, DateTimeKind::Unspecified},
    {"unspecified_reads_as_utc_ticks", 637'339'847'567'103'090, 637'339'847'567'103'090, DateTimeKind::Unspecified},
    {"utc_bit_alone", Bits(kUtcBit | 637'339'847'567'103'090), 637'339'847'567'103'090, DateTimeKind::Utc},
    // Bit 63 decides; bit 62 is then no part of the ticks.
    {"both_bits_are_local", Bits(kLocalBit | kUtcBit | 5), 5, DateTimeKind::Local},
    {"max_ticks_unspecified", BinaryDateTime::kMaxTicks, BinaryDateTime::kMaxTicks, DateTimeKind::Unspecified},
    {"max_ticks_utc", Bits(kUtcBit | BinaryDateTime::kMaxTicks), BinaryDateTime::kMaxTicks, DateTimeKind::Utc},
    {"max_ticks_local", Bits(kLocalBit | BinaryDateTime::kMaxTicks), BinaryDateTime::kMaxTicks, DateTimeKind::Local},
    {"beyond_max_unspecified", BinaryDateTime::kMaxTicks + 1, std::nullopt, DateTimeKind::Unspecified},
    {"beyond_max_utc", Bits(kUtcBit | (BinaryDateTime::kMaxTicks + 1)), std::nullopt, DateTimeKind::Utc},
    {"beyond_max_local", Bits(kLocalBit | (BinaryDateTime::kMaxTicks + 1)), std::nullopt, DateTimeKind::Local},
    // The last day below 2^62 holds negative local ticks; just below it nothing decodes.
    {"local_minus_one_tick", Bits(kLocalBit | (kUtcBit - 1)), -1, DateTimeKind::Local},
    {"local_earliest", Bits(kLocalBit | (kTicksCeiling - BinaryDateTime::kTicksPerDay + 1)),
     -BinaryDateTime::kTicksPerDay + 1, DateTimeKind::Local},
    {"local_just_below_the_wrap", Bits(kLocalBit | (kTicksCeiling - BinaryDateTime::kTicksPerDay)), std::nullopt,
     DateTimeKind::Local},
    {"utc_never_wraps", Bits(kUtcBit | (kUtcBit - 1)), std::nullopt, DateTimeKind::Utc},
    {"unspecified_never_wraps", Bits(kUtcBit - 1), std::nullopt, DateTimeKind::Unspecified},
};

TEST(BinaryDateTime, DecodesTheKindBitsAndRefusesTicksOutOfRange) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        const std::optional<BinaryDateTime> value = BinaryDateTime::FromBinary(c.binary);
        const std::optional<BinaryDateTime> parsed = BinaryDateTime::Parse(std::to_string(c.binary));
        // Holds for refused values too, where both sides are empty: number and text have to take
        // the same decision.
        EXPECT_EQ(value, parsed);
        if (!c.utcTicks) {
            EXPECT_FALSE(value);
            continue;
        }
        ASSERT_TRUE(value);
        EXPECT_EQ(value->UtcTicks(), *c.utcTicks);
        EXPECT_EQ(value->Kind(), c.kind);
    }
}

TEST(BinaryDateTime, NegativeLocalTicksWrapAndComeBack) {
    // The elements of a braced list must share one type, hence the explicit int64_t on -1.
    for (const int64_t ticks : {int64_t{-1}, -BinaryDateTime::kTicksPerDay + 1, -12'345'678'901}) {
        SCOPED_TRACE(ticks);
        const std::optional<BinaryDateTime> value = BinaryDateTime::FromTicks(ticks, DateTimeKind::Local);
        ASSERT_TRUE(value);
        // For -1 the stored tick bits are 2^62 - 1, all 62 of them set.
        EXPECT_EQ(static_cast<uint64_t>(value->ToBinary()), kLocalBit | static_cast<uint64_t>(ticks + kTicksCeiling));
        EXPECT_EQ(BinaryDateTime::Parse(value->ToText()), value);
    }
    // A day back or more cannot be told apart from a far future, so it is not made at all.
    EXPECT_FALSE(BinaryDateTime::FromTicks(-BinaryDateTime::kTicksPerDay, DateTimeKind::Local));
    // Only local values may be negative; the other kinds start at tick 0 exactly.
    EXPECT_FALSE(BinaryDateTime::FromTicks(-1, DateTimeKind::Utc));
    EXPECT_FALSE(BinaryDateTime::FromTicks(-1, DateTimeKind::Unspecified));
    EXPECT_FALSE(BinaryDateTime::FromTicks(BinaryDateTime::kMaxTicks + 1, DateTimeKind::Local));
}

// The signed and spaced texts hold a number that decodes on its own, so the extra character alone
// has to cause the refusal. The two longest numbers lie one above the largest and one below the
// smallest 64-bit value.
TEST(BinaryDateTime, TextThatIsNotA64BitDecimalDoesNotDecode) {
    for (const char* text : {"", "garbage", "-", "+637339847567103090", " 637339847567103090", "637339847567103090 ",
                             "6.3e17", "0x10", "9223372036854775808", "-9223372036854775809",
                             "2020-08-25T20:39:16"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(BinaryDateTime::Parse(text));
    }
}

TEST(BinaryDateTime, FarYearsHaveNoSystemClockMoment) {
    // Year 9999 and year 1 hold in ticks, but not in the clock's nanoseconds.
    const auto last = BinaryDateTime::FromTicks(BinaryDateTime::kMaxTicks, DateTimeKind::Utc);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->ToTimePoint());
    // The last tick is the one just before year 10000. This conversion counts in ticks, so it
    // still works where the system clock's type has run out.
    EXPECT_EQ(last->ToUnixTime(), sys_days(10000y / January / 1) - BinaryDateTime::Ticks(1));
    const auto first = BinaryDateTime::FromTicks(0, DateTimeKind::Utc);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->ToTimePoint());
    EXPECT_EQ(first->ToUnixTime(), sys_days(1y / January / 1));
}

}  // namespace
