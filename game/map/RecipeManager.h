#pragma once
// The recipe book's service: the cuisines in book order and the recipes a chest may still grant.
// The book starts empty until the collection's content is added.

#include <string>
#include <vector>

#include "game/frame/Singleton.h"
#include "game/map/CuisineSO.h"
#include "game/map/RecipeSO.h"

namespace Vorrendal {

class RecipeManager : public Singleton<RecipeManager> {
public:
    std::vector<CuisineSO> recipeData;

    // Recipes of open cuisines, in book order, of that rarity, still locked, not excluded by name
    // and not barred from chance draws. The pointers live as long as recipeData is unchanged.
    std::vector<const RecipeSO*> GetUnlockableRecipes(Rarity rarity, const std::vector<std::string>& excludeIds) const;
};

}  // namespace Vorrendal
