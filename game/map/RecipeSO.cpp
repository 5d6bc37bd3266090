/*
 * A recipe's unlock and not-read flags live in PPRewardData, not in the record, and its cuisine is
 * searched for in the manager's book on each call.
 */
#include "game/map/RecipeSO.h"

#include "game/data/PPRewardData.h"
#include "game/map/RecipeManager.h"

namespace Vorrendal {

const CuisineSO* RecipeSO::cuisine() const {
    const RecipeManager* manager = RecipeManager::Instance();
    if (!manager) return nullptr;
    // Matched by address, not by name, so a copy of a record finds null.
    for (const CuisineSO& candidate : manager->recipeData)
        for (const RecipeSO& recipe : candidate.recipes)
            if (&recipe == this) return &candidate;
    return nullptr;
}

bool RecipeSO::Unlocked() const { return PPRewardData::GetRecipeUnlock(name); }
void RecipeSO::Unlocked(bool value) const { PPRewardData::SetRecipeUnlock(*this, value); }
bool RecipeSO::NotRead() const { return PPRewardData::GetRecipeNotRead(name); }
void RecipeSO::NotRead(bool value) const { PPRewardData::SetRecipeNotRead(name, value); }

}  // namespace Vorrendal
