#pragma once
// The content record of one chapter: its map background, level pins, three reward chests and its
// level records in pin order. Loaded from the chapter's content file and shared while loaded.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Random.h"
#include "game/board/LevelInfo.h"
#include "game/data/IGBBubbleType.h"
#include "game/data/PGBType.h"
#include "game/map/ChapterRewards.h"

namespace Vorrendal {

struct ChapterData {
    enum class RewardType : int32_t { None = 0, Recipe = 1, Booster = 2, unlimitedLives = 3, PiggyGems = 4, Gems = 5 };
    // Random: an in-game booster drawn when the chest's rewards are drawn.
    enum class BoosterType : int32_t { None = 0, InGameBooster = 1, PreGameBooster = 2, Random = 3 };

    // Also the element of the stored claimed-chest records.
    struct Reward {
        RewardType rewardType = RewardType::None;
        BoosterType boosterType = BoosterType::None;
        IGBBubbleType igbBooster = IGBBubbleType::ColorBomb;
        PGBType pgbBooster = PGBType::ExtraBubbles;
        int32_t quantity = 0;
        std::string recipeName;

        bool operator==(const Reward&) const = default;

        template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
            visit("rewardType", self.rewardType);
            visit("boosterType", self.boosterType);
            visit("igbBooster", self.igbBooster);
            visit("pgbBooster", self.pgbBooster);
            visit("quantity", self.quantity);
            visit("recipeName", self.recipeName);
        }
    };

    struct Chest {
        // Uniform in [0, n). The game draws from engine::Random; tests script the draws.
        using Draw = std::function<int(int n)>;

        ChapterRewards::ChestTier type = ChapterRewards::ChestTier::WoodenChest;
        int32_t starsRequired = 0;
        std::vector<Reward> rewards;
        bool noRecipeChance = false;

        // The rewards the player gets. Random boosters are drawn into `rewards` itself, so they
        // stay the same for as long as this record is loaded; recipes are drawn anew each call.
        std::vector<Reward> GetRewards(const Draw& draw = engine::Random::Below);

        template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
            visit("type", self.type);
            visit("starsRequired", self.starsRequired);
            visit("rewards", self.rewards);
            visit("noRecipeChance", self.noRecipeChance);
        }
    };

    struct RewardChestData {
        engine::Vec2 AnchorLocation;  // on the chapter's progress bar
        // Each chest starts with its slot's tier.
        Chest woodenChest{.type = ChapterRewards::ChestTier::WoodenChest, .starsRequired = 0, .rewards = {},
                          .noRecipeChance = false};
        Chest silverChest{.type = ChapterRewards::ChestTier::SilverChest, .starsRequired = 0, .rewards = {},
                          .noRecipeChance = false};
        Chest goldenChest{.type = ChapterRewards::ChestTier::GoldenChest, .starsRequired = 0, .rewards = {},
                          .noRecipeChance = false};

        template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
            visit("AnchorLocation", self.AnchorLocation);
            visit("woodenChest", self.woodenChest);
            visit("silverChest", self.silverChest);
            visit("goldenChest", self.goldenChest);
        }
    };

    int32_t chapterNumber = 0;
    std::string spriteBG;  // a sprite name, looked up, never a path
    int32_t startLevel = 0;  // pin j stands for level startLevel + j
    RewardChestData rewardChestData;
    std::vector<engine::Vec2> pinTransforms;  // fractions of the chapter's map area
    std::vector<LevelInfo> levels;  // in pin order

    // The level record with this Number, or null.
    LevelInfo* FindLevel(int levelNumber);
    const LevelInfo* FindLevel(int levelNumber) const;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("chapterNumber", self.chapterNumber);
        visit("spriteBG", self.spriteBG);
        visit("startLevel", self.startLevel);
        visit("rewardChestData", self.rewardChestData);
        visit("pinTransforms", self.pinTransforms);
        visit("levels", self.levels);
    }
};

constexpr std::string_view ToString(ChapterData::RewardType v) {
    switch (v) {
    case ChapterData::RewardType::None: return "None";
    case ChapterData::RewardType::Recipe: return "Recipe";
    case ChapterData::RewardType::Booster: return "Booster";
    case ChapterData::RewardType::unlimitedLives: return "unlimitedLives";
    case ChapterData::RewardType::PiggyGems: return "PiggyGems";
    case ChapterData::RewardType::Gems: return "Gems";
    }
    return "";
}

constexpr std::string_view ToString(ChapterData::BoosterType v) {
    switch (v) {
    case ChapterData::BoosterType::None: return "None";
    case ChapterData::BoosterType::InGameBooster: return "InGameBooster";
    case ChapterData::BoosterType::PreGameBooster: return "PreGameBooster";
    case ChapterData::BoosterType::Random: return "Random";
    }
    return "";
}

// The chapter-count record: how many chapters the remote store offers.
struct ChaptersData {
    int32_t chapterCount = 0;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("chapterCount", self.chapterCount);
    }
};

}  // namespace Vorrendal
