#pragma once
// The recipe book's service: the cuisines in book order, read once from the designers'
// Recipes.json when the service is made; the recipes a chest may still grant; and the collection
// as the server save carries it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/Singleton.h"
#include "game/map/CuisineSO.h"
#include "game/map/RecipeSO.h"

namespace Vorrendal {

class RecipeManager : public Singleton<RecipeManager> {
public:
    static constexpr const char* kTemplatePath = "Services/RecipeManager";
    static constexpr const char* kResource = "Recipes.json";

    // The outcome of reading the book's file: the cuisines, or the first fault with its path.
    struct RecipeContent {
        std::optional<std::vector<CuisineSO>> cuisines;
        std::string fault;
    };

    std::vector<CuisineSO> recipeData;

    // Null when no recipe bears the name.
    const RecipeSO* FindRecipe(std::string_view recipeId) const;
    // Null, with a log line, when no cuisine bears the name (the content promises one does).
    const CuisineSO* FindCuisine(std::string_view cuisineId) const;
    // Recipes of open cuisines, in book order, of that rarity, still locked, not excluded by name
    // and not barred from chance draws. The pointers live as long as recipeData is unchanged.
    std::vector<const RecipeSO*> GetUnlockableRecipes(Rarity rarity, const std::vector<std::string>& excludeIds) const;
    // In book order; the save's "recipeUnlocked" and "collectionReward".
    std::vector<std::string> GetUnlockedRecipeNames() const;
    std::vector<std::string> GetCollectionRewardClaimed() const;
    // Restores from the server: plain flag writes for the named recipes and cuisines, nothing else
    // (no not-read mark, no notice, no save). Names of none are ignored.
    void UpdateRecipeUnlocks(const std::vector<std::string>& recipeNames) const;
    void UpdateCollectionRewardClaimed(const std::vector<std::string>& collectionNames) const;

    // Checks the file's text whole: names unique and plain, rarities known. Logs nothing.
    static RecipeContent CheckRecipeData(std::string_view text);
    // The shipped book; empty, after one log line naming the fault, when the file is unusable.
    static std::vector<CuisineSO> LoadRecipeData();

protected:
    void OnCreated() override;
};

}  // namespace Vorrendal
