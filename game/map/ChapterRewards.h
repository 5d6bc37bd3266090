#pragma once
// Chapter chest tiers. Stored reward keys use the tier's name, the server save its number.

#include <cstdint>
#include <string_view>

namespace Vorrendal {

class ChapterRewards {
public:
    enum class ChestTier : int32_t { WoodenChest = 0, SilverChest = 1, GoldenChest = 2 };
};

constexpr std::string_view ToString(ChapterRewards::ChestTier v) {
    switch (v) {
    case ChapterRewards::ChestTier::WoodenChest: return "WoodenChest";
    case ChapterRewards::ChestTier::SilverChest: return "SilverChest";
    case ChapterRewards::ChestTier::GoldenChest: return "GoldenChest";
    }
    return "";
}

}  // namespace Vorrendal
