/*
 * Answers a cuisine's state from the stored progress and flags at each call; the flags are keyed
 * by the cuisine's name, so renaming one loses them.
 */
#include "game/map/CuisineSO.h"

#include <algorithm>

#include "game/data/PPLevelData.h"
#include "game/data/PPRewardData.h"
#include "game/map/ChapterManager.h"

namespace Vorrendal {

bool CuisineSO::Unlocked() const {
    // Level 0 (nothing won yet) counts as chapter 1.
    const int chapter = ChapterManager().getChapterNumberForLevel(PPLevelData::getNextLevel() - 1);
    // A later chapter's cuisine opens with the first win inside that chapter, not on reaching it:
    // next level 11 still counts as level 10.
    return chapter >= UnlockAtChapter;
}

bool CuisineSO::Completed() const {
    return std::ranges::all_of(recipes, [](const RecipeSO& recipe) { return recipe.Unlocked(); });
}

bool CuisineSO::NotRead() const { return PPRewardData::GetCuisineNotRead(name); }

bool CuisineSO::RewardClaimed() const { return PPRewardData::getCuisineRewardReceived(name); }
void CuisineSO::RewardClaimed(bool value) const { PPRewardData::setCuisineRewardReceived(name, value); }

}  // namespace Vorrendal
