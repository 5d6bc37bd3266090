#include "engine/platform/DecimalText.h"

#include <charconv>
#include <system_error>

namespace engine {

namespace {
template <class T> std::optional<T> ParseStrict(std::string_view text) {
    // from_chars alone already refuses "+" and leading spaces; the end check refuses trailing
    // text, and "-" with no digit fails to parse.
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
    return value;
}
}  // namespace

std::string DecimalText::Format(int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<int64_t> DecimalText::ParseInt64(std::string_view text) { return ParseStrict<int64_t>(text); }

std::optional<int32_t> DecimalText::ParseInt32(std::string_view text) { return ParseStrict<int32_t>(text); }

}  // namespace engine
