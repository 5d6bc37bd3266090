#pragma once
// A recipe of the recipe book, made by the designers. Its name is its identity: the unlock flag
// is stored under it and chest rewards carry it.

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorrendal {

enum class Rarity : int32_t { Common = 0, Rare = 1, Epic = 2 };

constexpr std::string_view ToString(Rarity v) {
    switch (v) {
    case Rarity::Common: return "Common";
    case Rarity::Rare: return "Rare";
    case Rarity::Epic: return "Epic";
    }
    return "";
}

struct RecipeSO {
    std::string name;
    bool notUnlockedByChance = false;  // never granted by a chest draw
    Rarity recipeRarity = Rarity::Common;

    // The stored unlock flag of `name`.
    bool Unlocked() const;
};

}  // namespace Vorrendal
