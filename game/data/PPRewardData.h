#pragma once
// Stored rewards of the meta game: chest tiers opened and what they gave, recipes unlocked and
// not yet read, cuisine collection rewards claimed; their notices; and their members of the
// server save, out and back in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Notice.h"
#include "engine/json/Json.h"
#include "game/board/ChapterData.h"
#include "game/map/ChapterRewards.h"

namespace Vorrendal {

struct RecipeSO;

class PPRewardData {
public:
    using ChestTier = ChapterRewards::ChestTier;

    // One chest tier of one chapter, as the save names it: chapter, a colon, the tier's number.
    struct ChestKey {
        int chapter = 1;
        ChestTier tier = ChestTier::WoodenChest;
    };
    // One element of the save's "claimedRewardFromChapter", read.
    struct ClaimedChest {
        ChestKey chest;
        std::vector<ChapterData::Reward> rewards;
    };

    static constexpr const char* chapterRewardKey = "ChapterRewards";  // + chapter + ":" + tier name
    static constexpr const char* recipeUnlockKey = "RecipeUnlocked";   // + recipe name
    static constexpr const char* recipeReadKey = "RecipeRead";  // the recipes NOT read, joined by ";"
    static constexpr const char* CuisineRewardReceived = "cuisine_reward_";  // + cuisine name

    static engine::Notice<> onCuisineRewardReceived;
    static engine::Notice<> onNotReadChanged;  // after every write of the not-read list
    static engine::Notice<const std::string&> CollectionCompleted;  // cuisine name
    static engine::Notice<int, const std::string&> RewardChestOpened;  // chapter, tier name
    static engine::Notice<const std::string&> RecipeUnlocked;  // recipe name

    // Chest tiers. Marking one opened raises its notice; any write then queues a server save.
    static void SetChestTierOpened(int chapterNumber, ChestTier tier, bool status);
    static bool GetChestTierOpened(int chapterNumber, ChestTier tier);
    static std::vector<std::string> GetUnlockedChapterRewards();  // the save's "chapterReward"
    // Plain writes; a text that is no chest is skipped with a warning.
    static void UpdateUnlockedChapterRewards(const std::vector<std::string>& saveData);

    // Recipes. Unlocking marks the recipe not read, raises RecipeUnlocked, CollectionCompleted when
    // its cuisine is now complete, and queues a server save; locking only writes the flag.
    static void SetRecipeUnlock(const RecipeSO& recipe, bool status);
    static void SetRecipeUnlockPP(const std::string& id, bool status);  // the flag alone
    static bool GetRecipeUnlock(const std::string& id);
    // Raises onNotReadChanged after every call, also when nothing changed.
    static void SetRecipeNotRead(const std::string& id, bool value);
    static bool GetRecipeNotRead(const std::string& id);
    static bool GetAnyRecipeNotRead();
    static bool GetCuisineNotRead(const std::string& id);  // false for a cuisine of no name

    // Cuisine collection rewards: the write, a server save, then the notice.
    static void setCuisineRewardReceived(const std::string& id, bool status);
    static void setCuisineRewardReceivedPP(const std::string& id, bool status);  // the flag alone
    static bool getCuisineRewardReceived(const std::string& id);

    // What a chest gave. No notice and no save: marking the tier opened queues the save.
    static void saveClaimedEndChestRewardData(int chapternumber, ChestTier chestTier,
                                              const std::vector<ChapterData::Reward>& claimedReward);
    // None when nothing (or nothing readable) is stored.
    static std::vector<ChapterData::Reward> getSavedClaimedRewardData(int chapternumber, ChestTier chestTier);
    static engine::Json createClaimedEndChestRewardDataJson();  // the save's "claimedRewardFromChapter"
    // Stores each element that reads; others are skipped with a warning.
    static void saveCliamedChestRewardDataFromJson(const engine::Json& jsonList);

    // The readers of the save's chest texts and elements: two decimal ints around one colon,
    // chapter 1 or more, tier 0 to 2; an object whose first member is so named and holds rewards
    // the field serializer reads whole. A fault names what is wrong.
    static std::optional<ChestKey> ReadChestKey(std::string_view text);
    static std::optional<ClaimedChest> ReadClaimedChest(const engine::Json& element, std::string& fault);
    // The chapters the save covers: the known count, or further when the player has gone further
    // (so chests of chapters past a count not yet read again are not lost).
    static int SavedChapterCount();
};

}  // namespace Vorrendal
