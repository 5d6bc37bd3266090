#pragma once

#include <cstdint>
#include <string_view>

namespace Vorrendal {

// Bubble colours; the values index the colour pools and the stored colour order.
enum class ColorBubbleType : int32_t { Red = 0, Green = 1, Blue = 2, Purple = 3, Yellow = 4 };

constexpr std::string_view ToString(ColorBubbleType v) {
    switch (v) {
    case ColorBubbleType::Red: return "Red";
    case ColorBubbleType::Green: return "Green";
    case ColorBubbleType::Blue: return "Blue";
    case ColorBubbleType::Purple: return "Purple";
    case ColorBubbleType::Yellow: return "Yellow";
    }
    return "";
}

}  // namespace Vorrendal
