#pragma once
// Whole numbers as stored texts: plain signed decimal, read strictly. A reader takes an optional
// "-" and then digits only; anything else (empty, "+", spaces, a fraction, an exponent) or a
// value out of the type's range reads as nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DecimalText {
public:
    static std::string Format(int64_t value);
    static std::optional<int64_t> ParseInt64(std::string_view text);
    static std::optional<int32_t> ParseInt32(std::string_view text);
};

}  // namespace engine
