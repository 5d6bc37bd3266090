#pragma once
// A recipe of the recipe book, made by the designers. Its name is its identity: the unlock flag
// and the not-read mark are stored under it and chest rewards carry it.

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

struct CuisineSO;

struct RecipeSO {
    std::string name;
    bool notUnlockedByChance = false;  // never granted by a chest draw
    Rarity recipeRarity = Rarity::Common;

    // The first cuisine of the recipe manager's book that holds this very record; null when none.
    const CuisineSO* cuisine() const;

    // The stored unlock flag of `name`; setting it true marks the recipe not read, raises the
    // unlock notices and queues a server save.
    bool Unlocked() const;
    void Unlocked(bool value) const;
    bool NotRead() const;
    void NotRead(bool value) const;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("name", self.name);
        visit("notUnlockedByChance", self.notUnlockedByChance);
        visit("recipeRarity", self.recipeRarity);
    }
};

}  // namespace Vorrendal
