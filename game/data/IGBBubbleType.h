#pragma once

#include <cstdint>
#include <string_view>

namespace Vorrendal {

// In-game boosters; the value names also end the stored stock and unlock keys.
enum class IGBBubbleType : int32_t {
    ColorBomb = 0,
    RainbowBubble = 1,
    HorizontalBomb = 2,
    TapAndBlast = 3,
    Beam = 4,
    Hook = 5,
};

constexpr std::string_view ToString(IGBBubbleType v) {
    switch (v) {
    case IGBBubbleType::ColorBomb: return "ColorBomb";
    case IGBBubbleType::RainbowBubble: return "RainbowBubble";
    case IGBBubbleType::HorizontalBomb: return "HorizontalBomb";
    case IGBBubbleType::TapAndBlast: return "TapAndBlast";
    case IGBBubbleType::Beam: return "Beam";
    case IGBBubbleType::Hook: return "Hook";
    }
    return "";
}

}  // namespace Vorrendal
