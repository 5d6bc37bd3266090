/*
 * Loads the recipe book from the game's resources once, when the service is created, and answers
 * lookups over it. CheckRecipeData accepts or rejects the text as a whole, so the lookups can rely
 * on unique, well-formed names and known rarities. The book holds only content; what is unlocked
 * or claimed lives in the store under those names. The name lists are gathered from the store in
 * book order, and the two Update methods write such lists back into it.
 */
#include "game/map/RecipeManager.h"

#include <algorithm>
#include <set>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/json/FieldSerializer.h"
#include "game/board/ChapterContentLoader.h"
#include "game/data/PPRewardData.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Recipes: ");

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

// The root's one member, as the content files name their records.
struct RecipeBook {
    std::vector<CuisineSO> recipeData;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("recipeData", self.recipeData);
    }
};

// Empty names would share one stored key; other names must be plain enough to show and store.
std::string NameFault(const std::string& name, std::set<std::string, std::less<>>& seen, std::string_view of) {
    if (name.empty()) return "missing or empty";
    if (!ChapterContentLoader::IsContentName(name))
        return "at most " + std::to_string(ChapterContentLoader::kMaxNameLength) +
               " letters, digits, '_', '-' and spaces";
    // The insert both tests and records the name, so the first holder passes and the second is
    // reported. Cuisines and recipes use separate sets, so a recipe may share a cuisine's name.
    if (!seen.insert(name).second) return "the name of another " + std::string(of);
    return {};
}

}  // namespace

void RecipeManager::OnCreated() { recipeData = LoadRecipeData(); }

// The result points into recipeData and stays valid only while that vector is unchanged. An
// unknown name gives null without a log line, unlike FindCuisine.
const RecipeSO* RecipeManager::FindRecipe(std::string_view recipeId) const {
    for (const CuisineSO& cuisine : recipeData)
        for (const RecipeSO& recipe : cuisine.recipes)
            if (recipe.name == recipeId) return &recipe;
    return nullptr;
}

const CuisineSO* RecipeManager::FindCuisine(std::string_view cuisineId) const {
    for (const CuisineSO& cuisine : recipeData)
        if (cuisine.name == cuisineId) return &cuisine;
    kLog.Warning("no cuisine " + std::string(cuisineId));
    return nullptr;
}

// Collects the recipes of one rarity that may still be drawn: their cuisine is open, they are not
// kept out of chance unlocks, not excluded by the caller and not yet unlocked. The list may be
// empty, so check it before picking from it.
std::vector<const RecipeSO*> RecipeManager::GetUnlockableRecipes(Rarity rarity,
                                                                  const std::vector<std::string>& excludeIds) const {
    std::vector<const RecipeSO*> found;
    for (const CuisineSO& cuisine : recipeData) {
        if (!cuisine.Unlocked()) continue;
        for (const RecipeSO& recipe : cuisine.recipes) {
            if (recipe.recipeRarity != rarity || recipe.notUnlockedByChance) continue;
            if (Contains(excludeIds, recipe.name)) continue;
            if (recipe.Unlocked()) continue;
            found.push_back(&recipe);
        }
    }
    return found;
}

std::vector<std::string> RecipeManager::GetUnlockedRecipeNames() const {
    std::vector<std::string> names;
    for (const CuisineSO& cuisine : recipeData)
        for (const RecipeSO& recipe : cuisine.recipes)
            if (recipe.Unlocked()) names.push_back(recipe.name);
    return names;
}

std::vector<std::string> RecipeManager::GetCollectionRewardClaimed() const {
    std::vector<std::string> names;
    for (const CuisineSO& cuisine : recipeData)
        if (cuisine.RewardClaimed()) names.push_back(cuisine.name);
    return names;
}

void RecipeManager::UpdateRecipeUnlocks(const std::vector<std::string>& recipeNames) const {
    // Only names of the book become keys, never a name as the server sent it.
    const std::set<std::string, std::less<>> wanted(recipeNames.begin(), recipeNames.end());
    // Flags are only ever set here: a recipe absent from the list keeps its stored state, and a
    // listed name outside the book is ignored.
    for (const CuisineSO& cuisine : recipeData)
        for (const RecipeSO& recipe : cuisine.recipes)
            if (wanted.contains(recipe.name)) PPRewardData::SetRecipeUnlockPP(recipe.name, true);
}

void RecipeManager::UpdateCollectionRewardClaimed(const std::vector<std::string>& collectionNames) const {
    const std::set<std::string, std::less<>> wanted(collectionNames.begin(), collectionNames.end());
    // Writes through the PP setter and not through CuisineSO::RewardClaimed, whose setter also
    // queues a server save.
    for (const CuisineSO& cuisine : recipeData)
        if (wanted.contains(cuisine.name)) PPRewardData::setCuisineRewardReceivedPP(cuisine.name, true);
}

// The result carries either the cuisines or a fault text. Checking stops at the first fault, which
// names the place, such as "recipeData[0].recipes[2].name: missing or empty".
RecipeManager::RecipeContent RecipeManager::CheckRecipeData(std::string_view text) {
    RecipeContent result;
    const engine::ParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok()) {
        result.fault = "not JSON: " + parsed.error;
        return result;
    }
    // Tested before the fields are read, so that a root that is no object or lacks the member gets
    // its own fault.
    if (!parsed.value->is_object() || !engine::Find(*parsed.value, "recipeData")) {
        result.fault = "recipeData: missing";
        return result;
    }
    RecipeBook book;
    if (const engine::FieldProblems problems = engine::FieldsFromJson(*parsed.value, book); !problems.empty()) {
        result.fault = problems.front();
        return result;
    }
    std::set<std::string, std::less<>> cuisineNames;
    std::set<std::string, std::less<>> recipeNames;  // across the book: the stored keys are by name
    for (size_t c = 0; c < book.recipeData.size(); ++c) {
        const CuisineSO& cuisine = book.recipeData[c];
        const std::string path = "recipeData[" + std::to_string(c) + "]";
        if (std::string fault = NameFault(cuisine.name, cuisineNames, "cuisine"); !fault.empty()) {
            result.fault = path + ".name: " + fault;
            return result;
        }
        for (size_t r = 0; r < cuisine.recipes.size(); ++r) {
            const RecipeSO& recipe = cuisine.recipes[r];
            const std::string at = path + ".recipes[" + std::to_string(r) + "]";
            if (std::string fault = NameFault(recipe.name, recipeNames, "recipe"); !fault.empty()) {
                result.fault = at + ".name: " + fault;
                return result;
            }
            // A rarity is read as a number, so the file can hold one outside the enum. Its empty
            // ToString gives that away, and the fault quotes the number.
            if (ToString(recipe.recipeRarity).empty()) {
                result.fault = at + ".recipeRarity: " + std::to_string(static_cast<int32_t>(recipe.recipeRarity)) +
                               " is not a rarity (0 to 2)";
                return result;
            }
        }
    }
    // Setting cuisines is what marks success; LoadRecipeData tests this member and not the fault
    // text.
    result.cuisines = std::move(book.recipeData);
    return result;
}

// An unreadable file or a single fault leaves the whole book empty, with the cause in the log. The
// service still works then, but its lookups find nothing.
std::vector<CuisineSO> RecipeManager::LoadRecipeData() {
    const engine::ResourceText file = engine::Resources::ReadText(kResource, ChapterContentLoader::kMaxFileBytes);
    if (!file) {
        kLog.Error(std::string(kResource) + " couldn't be read (" + file.error + "); the recipe book is empty");
        return {};
    }
    RecipeContent content = CheckRecipeData(*file.text);
    if (!content.cuisines) {
        kLog.Error(std::string(kResource) + " rejected (" + content.fault + "); the recipe book is empty");
        return {};
    }
    // The explicit move is needed because a member reached through the optional would otherwise be
    // copied on return.
    return std::move(*content.cuisines);
}

ENGINE_REGISTER_TEMPLATE(RecipeManager::kTemplatePath, RecipeManager::BuildServiceObject);

}  // namespace Vorrendal
