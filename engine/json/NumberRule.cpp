#include "engine/json/NumberRule.h"

#include <charconv>
#include <string_view>

namespace engine {

namespace {

constexpr int kSignificantDigits = 7;

// "%G" drops trailing zeros of the fraction, and the point with them.
void TrimFraction(std::string& digits) {
    if (digits.find('.') == std::string::npos) return;
    const std::size_t last = digits.find_last_not_of('0');
    digits.erase(digits[last] == '.' ? last : last + 1);
}

}  // namespace

// Built from std::to_chars rather than printf, which follows the locale's decimal point.
std::string FormatWireNumber(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    const double v = value;
    char sci[48];
    const auto sciEnd =
        std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, kSignificantDigits - 1).ptr;
    const std::string_view text(sci, static_cast<std::size_t>(sciEnd - sci));
    const std::size_t e = text.find('e');
    // The exponent of the rounded "%E" form decides between the two styles, as in C.
    int exponent = 0;
    const char* expBegin = sci + e + 1;
    if (*expBegin == '+') ++expBegin;
    std::from_chars(expBegin, sciEnd, exponent);

    if (exponent < -4 || exponent >= kSignificantDigits) {
        std::string mantissa(text.substr(0, e));
        TrimFraction(mantissa);
        return mantissa + "E" + std::string(text.substr(e + 1));
    }
    char fixed[48];
    const auto fixedEnd =
        std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed, kSignificantDigits - 1 - exponent).ptr;
    std::string out(fixed, fixedEnd);
    TrimFraction(out);
    return out;
}

std::string FormatWireInt(int value) { return FormatWireNumber(static_cast<float>(value)); }

int ReadWireInt(double number) { return SaturatingTruncate<int>(static_cast<float>(number)); }

}  // namespace engine
