/*
 * Lists the kinds of collectable and their names; a value outside the list gives an empty name.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace Vorrendal {

enum class CollectableBubbleType : int32_t { Recipe = 0 };

constexpr std::string_view ToString(CollectableBubbleType v) {
    switch (v) {
    case CollectableBubbleType::Recipe: return "Recipe";
    }
    return "";
}

}  // namespace Vorrendal
