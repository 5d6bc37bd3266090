/*
 * Gives the special, blocker and cover kinds fixed numeric values and matching text names. Each
 * ToString overload returns a view of a string literal, so the text stays valid for the whole run.
 * A number cast from outside its enum falls past the switch and gives an empty view.
 */
#pragma once
// Board enumerations beside the colour and collectable kinds; the values index the pools.

#include <cstdint>
#include <string_view>

namespace Vorrendal {

enum class SpecialBubbleType : int32_t {
    Bomb = 0,
    HorizontalBomb = 1,
    DirectionalLineBlast = 2,
    FireCrackers = 3,
    TintBomb = 4,
    ColorBomb = 5,
};

enum class BlockerBubbleType : int32_t { IronBubble = 0, SpiderWeb = 1, Chameleon = 2, FlyingBubble = 3 };

// None stands for a bare bubble: BubbleFactory::Dress asks for no cover when it finds it.
enum class CoverType : int32_t { None = 0, Ice = 1, Cloud = 2 };

constexpr std::string_view ToString(SpecialBubbleType v) {
    // There is no default case, so a compiler can warn when a new enumerator has no name here.
    switch (v) {
    case SpecialBubbleType::Bomb: return "Bomb";
    case SpecialBubbleType::HorizontalBomb: return "HorizontalBomb";
    case SpecialBubbleType::DirectionalLineBlast: return "DirectionalLineBlast";
    case SpecialBubbleType::FireCrackers: return "FireCrackers";
    case SpecialBubbleType::TintBomb: return "TintBomb";
    case SpecialBubbleType::ColorBomb: return "ColorBomb";
    }
    return "";
}

constexpr std::string_view ToString(BlockerBubbleType v) {
    switch (v) {
    case BlockerBubbleType::IronBubble: return "IronBubble";
    case BlockerBubbleType::SpiderWeb: return "SpiderWeb";
    case BlockerBubbleType::Chameleon: return "Chameleon";
    case BlockerBubbleType::FlyingBubble: return "FlyingBubble";
    }
    return "";
}

constexpr std::string_view ToString(CoverType v) {
    switch (v) {
    case CoverType::None: return "None";
    case CoverType::Ice: return "Ice";
    case CoverType::Cloud: return "Cloud";
    }
    return "";
}

}  // namespace Vorrendal
