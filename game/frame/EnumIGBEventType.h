/*
 * Numbers the steps of a booster and gives each one a text equal to its enumerator's name.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace Vorrendal {

// The steps of an armed in-game booster.
enum class EnumIGBEventType : int32_t { activated = 0, shot = 1, used = 2, cancelled = 3 };

constexpr std::string_view ToString(EnumIGBEventType v) {
    switch (v) {
    case EnumIGBEventType::activated: return "activated";
    case EnumIGBEventType::shot: return "shot";
    case EnumIGBEventType::used: return "used";
    case EnumIGBEventType::cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "";
}

}  // namespace Vorrendal
