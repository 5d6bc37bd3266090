/*
 * Holds numbers sent to the server, and the reading of them, to one rule: an int goes through a
 * float, is printed as C's "%.7G" would print it, and is read back cut toward zero and clamped to
 * the range of int. The writing test runs once in the C locale and once in one with a decimal
 * comma, because the text must not depend on it. The reading test works from a table, and the last
 * test compares the formatter with printf over a wide spread of floats.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include <locale.h>

#include "engine/json/Json.h"
#include "engine/json/NumberRule.h"

namespace {

using engine::Json;

// Sets the C and C++ global locales for one test and puts "C" back afterwards.
class GlobalLocale {
public:
    // setlocale returns null for a locale the machine lacks. It is asked first because the
    // std::locale constructor would throw for such a name.
    explicit GlobalLocale(const char* name) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
        if (ok_) std::locale::global(std::locale(name));
    }
    ~GlobalLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    // A copy's destructor would put "C" back while the original was still in use.
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

struct WriteRow {
    int value;
    const char* text;  // as the server prints it
    int readBack;      // what the server's rule reads from that text
};

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// %G turns to an exponent once the number has more digits than the seven asked for, so 9999999 is
// printed plain and 10000000 is not. 16777217 is rounded twice: to 16777216 as a float, then to
// 1.677722E+07 in print, which reads as 16777220.
const WriteRow kWriteRows[] = {
    {0, "0", 0},
    {-5, "-5", -5},
    {9'999'999, "9999999", 9'999'999},
    {10'000'000, "1E+07", 10'000'000},
    {12'345'678, "1.234568E+07", 12'345'680},
    {-12'345'678, "-1.234568E+07", -12'345'680},
    {16'777'217, "1.677722E+07", 16'777'220},  // the float is 16777216 (nearest even)
    {kIntMax, "2.147484E+09", kIntMax},         // rounds up to 2^31, saturates back
};

class NumberRuleWrite : public testing::TestWithParam<const char*> {};

TEST_P(NumberRuleWrite, IntsGoOutAsTheServersFloatText) {
    GlobalLocale locale(GetParam());
    if (!locale.Ok())
        GTEST_SKIP() << "locale " << GetParam() << " is not generated on this machine (see `locale -a`); "
                     << "the set-up must run locale-gen for it";
    if (std::string(GetParam()) != "C") {
        // The fault this row guards against: printf would print "0,5" here.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 0.5);
        ASSERT_STREQ(printed, "0,5");
    }
    for (const WriteRow& row : kWriteRows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(engine::FormatWireInt(row.value), row.text);
        const std::string payload = engine::DumpWire(Json{{"v", row.value}});
        EXPECT_EQ(payload, std::string("{\"v\":") + row.text + "}");
        const engine::ParseResult parsed = engine::ParseJson(payload);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        // The fallback of -1 is no row's expected value, so a missing member can't pass for a
        // right one.
        EXPECT_EQ(engine::GetInt(engine::Find(parsed.value, "v"), -1), row.readBack);
    }
    // The rest of the module keeps its point too.
    EXPECT_EQ(engine::Dump(Json{{"f", 0.5}}), R"({"f":0.5})");
    // A parser that followed the locale would stop at the point and read 12. The parse result is a
    // temporary that lives to the end of the full expression, long enough for GetFloat to read
    // through the pointer.
    EXPECT_EQ(engine::GetFloat(engine::Find(engine::ParseJson(R"({"f":12.5})").value, "f"), 0), 12.5f);
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberRuleWrite, testing::Values("C", "de_DE.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "de_DE.UTF-8" can't be used as it is.
                             return std::string(info.param) == "C" ? std::string("C") : std::string("CommaDecimal");
                         });

TEST(NumberRuleRead, AnyNumberThroughAFloatTruncatedAndSaturated) {
    struct Row {
        const char* member;  // the JSON of member "v", or nullptr for no member
        int read;            // fallback 0: the server's reading
        int readWithFallback7;
    };
    // Reading goes through a float as well, so even plain digits can change: 16777217 becomes
    // 16777216. 2147483647 becomes 2^31 as a float, one too many for an int, and is clamped back
    // to the maximum.
    const Row rows[] = {
        {"1E+07", 10'000'000, 10'000'000},
        {"1.234568E+07", 12'345'680, 12'345'680},
        {"16777217", 16'777'216, 16'777'216},
        {"12.7", 12, 12},
        {"-12.7", -12, -12},
        {"-0.5", 0, 0},
        {"3E+09", kIntMax, kIntMax},
        {"-3E+09", kIntMin, kIntMin},
        {"2147483647", kIntMax, kIntMax},
        {"-2147483648", kIntMin, kIntMin},
        {"\"12\"", 0, 7},
        {"true", 0, 7},
        {"null", 0, 7},
        {nullptr, 0, 7},
    };
    for (const Row& row : rows) {
        const std::string text = row.member ? std::string("{\"v\":") + row.member + "}" : "{}";
        SCOPED_TRACE(text);
        const engine::ParseResult parsed = engine::ParseJson(text);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        const Json* v = engine::Find(parsed.value, "v");
        EXPECT_EQ(engine::GetInt(v, 0), row.read);
        // The second fallback tells a number that reads as 0, like -0.5, from a value that is no
        // number at all.
        EXPECT_EQ(engine::GetInt(v, 7), row.readWithFallback7);
    }
}

// Our "%.7G" is built from to_chars; the C library's own printf in the C locale is the reference.
TEST(NumberRuleFormat, MatchesPrintfInTheCLocale) {
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(c, locale_t{});
    // uselocale changes the locale of this thread only, and returns the former one so that it can
    // be put back.
    const locale_t previous = uselocale(c);

    // Values picked by hand sit where the format changes: 0.0001 is still printed plain, 0.00001
    // becomes 1E-05, and 10000000 is the first power of ten with a positive exponent.
    std::vector<float> values = {0.0f,      -0.0f,      1.0f,       0.5f,         9999999.0f, 9999999.5f,
                                 10000000.0f, 0.0001f,  0.00001f,   0.000099999994f, 123456.75f, 1234567.5f,
                                 9.9999995f, 99999.995f, 1e-45f,    1.17549435e-38f, 3.4028235e38f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // A spread over every exponent, both signs.
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 65'521) {
        // The counter has 64 bits because a 32-bit one could never reach 2^32 to end the loop. A
        // step of 65521 puts about 128 samples into the 2^23 patterns that share a sign and an
        // exponent.
        const auto b = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Only NaN differs from itself, so this leaves the NaN patterns out.
        if (f == f) values.push_back(f);
    }
    for (const float f : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(f));
        ASSERT_EQ(engine::FormatWireNumber(f), expected) << "for the float printf shows as " << expected;
    }

    // The former locale is put back first, since a locale must not be freed while the thread still
    // uses it.
    uselocale(previous);
    freelocale(c);
}

}  // namespace
