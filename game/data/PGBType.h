#pragma once

#include <cstdint>
#include <string_view>

namespace Vorrendal {

// Pre-game boosters; the value names also end the stored stock and unlock keys.
enum class PGBType : int32_t { ExtraBubbles = 0, SuperSwap = 1, ChargeFill = 2 };

constexpr std::string_view ToString(PGBType v) {
    switch (v) {
    case PGBType::ExtraBubbles: return "ExtraBubbles";
    case PGBType::SuperSwap: return "SuperSwap";
    case PGBType::ChargeFill: return "ChargeFill";
    }
    return "";
}

}  // namespace Vorrendal
