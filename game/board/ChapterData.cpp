/*
 * Turns a chest's stored rewards into what the player receives, and finds level records by number.
 * GetRewards first settles random boosters inside the chest's own reward list, then copies that
 * list and adds recipe rolls to the copy. A chest is therefore changed by its first draw, while
 * recipes never enter the record. Recipe candidates come from the shared RecipeManager.
 */
#include "game/board/ChapterData.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "game/map/RecipeManager.h"
#include "game/map/RecipeSO.h"

namespace Vorrendal {

namespace {

// Holds only while Hook is the highest IGBBubbleType value and the values run from 0 without gaps.
constexpr int kBoosterCount = static_cast<int>(IGBBubbleType::Hook) + 1;

struct RecipeOdds {
    int rolls;
    int common;
    int rare;
    int epic;
};

// By chest tier: wooden, silver, golden.
constexpr std::array<RecipeOdds, 3> kRecipeOdds{{{0, 100, 0, 0}, {1, 40, 35, 25}, {1, 35, 37, 38}}};

// The draw's answer, kept inside [0, n) whatever a scripted source returns.
int DrawBelow(const ChapterData::Chest::Draw& draw, int n) { return std::clamp(draw(n), 0, n - 1); }

void DrawRandomBoosters(std::vector<ChapterData::Reward>& rewards, const ChapterData::Chest::Draw& draw) {
    for (ChapterData::Reward& reward : rewards) {
        if (reward.boosterType != ChapterData::BoosterType::Random) continue;
        // Changing the type before the scan settles this reward: later calls skip it, and its
        // current igbBooster counts as held too.
        reward.boosterType = ChapterData::BoosterType::InGameBooster;
        std::array<bool, kBoosterCount> held{};
        for (const ChapterData::Reward& other : rewards) {
            const int value = static_cast<int>(other.igbBooster);
            if (other.boosterType == ChapterData::BoosterType::InGameBooster && value >= 0 && value < kBoosterCount)
                held[static_cast<size_t>(value)] = true;
        }
        std::vector<IGBBubbleType> candidates;
        for (int value = 0; value < kBoosterCount; ++value)
            if (!held[static_cast<size_t>(value)]) candidates.push_back(static_cast<IGBBubbleType>(value));
        // DrawBelow needs n of at least 1; with 0, clamp's bounds would be reversed.
        if (candidates.empty()) {
            // Every booster is already in the chest: the reward keeps the one it holds.
            engine::Log::Warning("No booster to draw");
            continue;
        }
        reward.igbBooster = candidates[static_cast<size_t>(DrawBelow(draw, static_cast<int>(candidates.size())))];
    }
}

std::vector<const RecipeSO*> UnlockableRecipes(Rarity rarity, const std::vector<std::string>& drawn) {
    const RecipeManager* recipes = RecipeManager::Instance();
    // Without a manager, each rarity looks empty, so a roll ends without a recipe.
    if (!recipes) return {};
    return recipes->GetUnlockableRecipes(rarity, drawn);
}

}  // namespace

std::vector<ChapterData::Reward> ChapterData::Chest::GetRewards(const Draw& draw) {
    DrawRandomBoosters(rewards, draw);
    if (noRecipeChance) return rewards;

    std::vector<Reward> result = rewards;
    const auto tier = static_cast<size_t>(type);
    if (tier >= kRecipeOdds.size()) return result;
    const RecipeOdds& odds = kRecipeOdds[tier];
    constexpr std::array<Rarity, 3> kFallbackOrder{Rarity::Common, Rarity::Rare, Rarity::Epic};
    // An Epic roll that finds nothing tries Common, Rare, then Epic again before giving up. With
    // more rolls, later ones would get only the fallbacks still left.
    size_t fallbacks = 0;  // shared by every roll of the call
    std::vector<std::string> drawn;
    for (int roll = 0; roll < odds.rolls; ++roll) {
        // The range is the sum of the weights, which need not be 100: golden draws from 0 to 109.
        const int a = DrawBelow(draw, odds.common + odds.rare + odds.epic);
        // For silver, 0 to 40 gives Common, 41 to 75 Rare and 76 to 99 Epic.
        Rarity rarity = a <= odds.common ? Rarity::Common : a > odds.common + odds.rare ? Rarity::Epic : Rarity::Rare;
        for (;;) {
            const std::vector<const RecipeSO*> found = UnlockableRecipes(rarity, drawn);
            if (!found.empty()) {
                const RecipeSO* recipe = found[static_cast<size_t>(DrawBelow(draw, static_cast<int>(found.size())))];
                Reward reward;
                reward.rewardType = RewardType::Recipe;
                reward.recipeName = recipe->name;
                result.push_back(reward);
                drawn.push_back(recipe->name);
                break;
            }
            if (fallbacks == kFallbackOrder.size()) {
                engine::Log::Info("No recipe to unlock");
                break;
            }
            rarity = kFallbackOrder[fallbacks++];
        }
    }
    return result;
}

// Returns the first match; the pointer is good only until `levels` is resized or replaced.
LevelInfo* ChapterData::FindLevel(int levelNumber) {
    for (LevelInfo& level : levels)
        if (level.Number == levelNumber) return &level;
    return nullptr;
}

const LevelInfo* ChapterData::FindLevel(int levelNumber) const {
    // The cast is sound only while the non-const overload modifies nothing.
    return const_cast<ChapterData*>(this)->FindLevel(levelNumber);
}

}  // namespace Vorrendal
