#include "game/map/RecipeManager.h"

#include <algorithm>

namespace Vorrendal {

std::vector<const RecipeSO*> RecipeManager::GetUnlockableRecipes(Rarity rarity,
                                                                  const std::vector<std::string>& excludeIds) const {
    std::vector<const RecipeSO*> found;
    for (const CuisineSO& cuisine : recipeData) {
        if (!cuisine.Unlocked()) continue;
        for (const RecipeSO& recipe : cuisine.recipes) {
            if (recipe.recipeRarity != rarity || recipe.notUnlockedByChance) continue;
            if (std::ranges::find(excludeIds, recipe.name) != excludeIds.end()) continue;
            if (recipe.Unlocked()) continue;
            found.push_back(&recipe);
        }
    }
    return found;
}

}  // namespace Vorrendal
