/*
 * Checks how a chest turns its designed rewards into what it gives out: random boosters are
 * settled first, then at most one recipe is added. All cases but the last feed GetRewards scripted
 * numbers and compare both the rewards and the ranges asked for, so a changed weight or candidate
 * count shows even when the prize stays the same. The recipe book and the stored unlocks sit
 * behind shared accessors and must be set up before the draw. Drawn boosters are written back into
 * the chest and recipes are not, which makes a second call on the same chest a case of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/storage/PrefsStore.h"
#include "game/board/ChapterContentLoader.h"
#include "game/board/ChapterData.h"
#include "game/data/PPLevelData.h"
#include "game/map/RecipeManager.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;
using BoosterType = ChapterData::BoosterType;
using Chest = ChapterData::Chest;
using Reward = ChapterData::Reward;
using RewardType = ChapterData::RewardType;
using Tier = ChapterRewards::ChestTier;

namespace {

// A random source that answers from a script and records every range it was asked for.
class ScriptedDraw {
public:
    explicit ScriptedDraw(std::vector<int> values) : values_(std::move(values)) {}

    // The returned function holds a pointer to this object, so the script must outlive its use.
    // The position in the script is kept here too, and a second source would carry on where the
    // first stopped.
    Chest::Draw Source() {
        return [this](int n) {
            // Recorded before the script is consulted, so a draw nobody scripted still appears in
            // the list of ranges.
            asked.push_back(n);
            if (next_ == values_.size()) {
                ADD_FAILURE() << "unscripted draw below " << n;
                // Zero is a valid index into any list that is not empty, so GetRewards can finish
                // and the test reports its other mismatches too.
                return 0;
            }
            const int value = values_[next_++];
            // Catches a script that no longer fits the range asked for. It does not stop the draw,
            // and the value is returned regardless.
            EXPECT_LT(value, n);
            return value;
        };
    }
    bool AllUsed() const { return next_ == values_.size(); }

    std::vector<int> asked;

private:
    std::vector<int> values_;
    size_t next_ = 0;
};

RecipeSO Recipe(std::string name, Rarity rarity, bool notByChance = false) {
    // RecipeSO takes the flag before the rarity, the other way round from this helper's
    // parameters.
    return RecipeSO{std::move(name), notByChance, rarity};
}

// An open cuisine with two common recipes (and one never drawn), one rare and one epic, and a
// cuisine that opens at chapter 3.
void FillRecipeBook() {
    // Replaces the whole book, so nothing from earlier contents can become a candidate.
    RecipeManager::Instance()->recipeData = {
        CuisineSO{"Italian",
                  1,
                  {Recipe("Pasta", Rarity::Common), Recipe("Gelato", Rarity::Common, true),
                   Recipe("Risotto", Rarity::Rare), Recipe("Pizza", Rarity::Common), Recipe("Tiramisu", Rarity::Epic)}},
        CuisineSO{"Thai", 3, {Recipe("Curry", Rarity::Epic)}},
    };
}

// For a fixed booster the second argument is what the chest gives. For a random one it is the
// value held before the draw, which the draw then avoids.
Reward Booster(BoosterType type, IGBBubbleType booster) {
    Reward reward;
    reward.rewardType = RewardType::Booster;
    reward.boosterType = type;
    reward.igbBooster = booster;
    reward.quantity = 1;
    return reward;
}

Reward RecipeReward(std::string name) {
    Reward reward;
    reward.rewardType = RewardType::Recipe;
    reward.recipeName = std::move(name);
    return reward;
}

// noRecipeChance keeps its default, with which silver and golden chests do draw a recipe.
Chest MakeChest(Tier tier, std::vector<Reward> rewards = {}) {
    Chest chest;
    chest.type = tier;
    chest.rewards = std::move(rewards);
    return chest;
}

}  // namespace

// `a` is the first number drawn, the one that decides the rarity; `recipe` is the first candidate
// of that rarity.
struct RarityCase {
    Tier tier;
    int a;
    const char* recipe;
};

// The cases sit on both edges of each band. Silver draws below 100: 0 to 40 is common, 41 to 75
// rare, 76 to 99 epic. Golden draws below 110: 0 to 35 is common, 36 to 72 rare, 73 to 109 epic.
TEST(ContentChest, TheDrawPicksTheRarityByItsTierWeights) {
    TestRig rig;
    FillRecipeBook();
    const RarityCase cases[] = {
        {Tier::SilverChest, 0, "Pasta"},     {Tier::SilverChest, 40, "Pasta"},     {Tier::SilverChest, 41, "Risotto"},
        {Tier::SilverChest, 75, "Risotto"},  {Tier::SilverChest, 76, "Tiramisu"},  {Tier::SilverChest, 99, "Tiramisu"},
        {Tier::GoldenChest, 0, "Pasta"},     {Tier::GoldenChest, 35, "Pasta"},     {Tier::GoldenChest, 36, "Risotto"},
        {Tier::GoldenChest, 72, "Risotto"},  {Tier::GoldenChest, 73, "Tiramisu"},  {Tier::GoldenChest, 109, "Tiramisu"},
    };
    for (const RarityCase& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.tier)) + " a = " + std::to_string(c.a));
        Chest chest = MakeChest(c.tier);
        // The second number picks among the recipes of the chosen rarity, and 0 takes the first in
        // book order.
        ScriptedDraw draw({c.a, 0});
        EXPECT_EQ(chest.GetRewards(draw.Source()), std::vector<Reward>{RecipeReward(c.recipe)});
        const int total = c.tier == Tier::SilverChest ? 100 : 110;
        // Pasta and Pizza are the two common candidates. Epic has one, since Curry belongs to a
        // cuisine that is not open yet.
        const int candidates = std::string(c.recipe) == "Pasta" ? 2 : 1;  // Gelato is never drawn
        EXPECT_EQ(draw.asked, (std::vector<int>{total, candidates}));
        EXPECT_TRUE(chest.rewards.empty()) << "recipes are not written back";
    }
}

TEST(ContentChest, WoodenChestsAndNoRecipeChestsDrawNoRecipe) {
    TestRig rig;
    FillRecipeBook();
    const std::vector<Reward> designed{Booster(BoosterType::InGameBooster, IGBBubbleType::Beam)};
    // Chests are taken by value because GetRewards may write into the chest, and the elements of
    // an initializer list are const.
    for (Chest chest : {MakeChest(Tier::WoodenChest, designed), [&] {
             Chest golden = MakeChest(Tier::GoldenChest, designed);
             golden.noRecipeChance = true;
             return golden;
         }()}) {
        SCOPED_TRACE(ToString(chest.type));
        // The script is empty, so a single draw of any kind fails the test.
        ScriptedDraw draw({});
        EXPECT_EQ(chest.GetRewards(draw.Source()), designed);
        EXPECT_EQ(draw.asked, std::vector<int>{});
    }
}

TEST(ContentChest, RecipesComeFromOpenCuisinesStillLocked) {
    TestRig rig;
    FillRecipeBook();
    // The key is the prefix followed by the recipe's name. With Pasta unlocked, Pizza is the one
    // common candidate left, so the second range shrinks from 2 to 1.
    engine::PrefsStore::Current().SetInt("RecipeUnlockedPasta", 1);
    {
        Chest chest = MakeChest(Tier::SilverChest);
        ScriptedDraw draw({10, 0});
        EXPECT_EQ(chest.GetRewards(draw.Source()), std::vector<Reward>{RecipeReward("Pizza")});
        EXPECT_EQ(draw.asked, (std::vector<int>{100, 1}));
    }
    // Level 26 won: the last won level lies in chapter 3, which opens the second cuisine.
    PPLevelData::setNextLevel(27);
    {
        Chest chest = MakeChest(Tier::SilverChest);
        // 80 falls in silver's epic band. Candidates run across cuisines in book order, Tiramisu
        // then Curry, so index 1 reaches the newly opened cuisine.
        ScriptedDraw draw({80, 1});
        EXPECT_EQ(chest.GetRewards(draw.Source()), std::vector<Reward>{RecipeReward("Curry")});
        EXPECT_EQ(draw.asked, (std::vector<int>{100, 2}));
    }
}

TEST(ContentChest, AnEmptyRarityFallsBackAndAnEmptyBookGivesNone) {
    TestRig rig;
    RecipeManager::Instance()->recipeData = {CuisineSO{"Italian", 1, {Recipe("Pasta", Rarity::Common)}}};
    {
        Chest chest = MakeChest(Tier::SilverChest);
        ScriptedDraw draw({90, 0});  // epic, of which there is none
        EXPECT_EQ(chest.GetRewards(draw.Source()), std::vector<Reward>{RecipeReward("Pasta")});
        // The range of 1 is the fallback's: the epic list is empty, and the common one holds just
        // Pasta.
        EXPECT_EQ(draw.asked, (std::vector<int>{100, 1}));
    }
    // Unlocking the book's single recipe leaves no candidate in any rarity.
    engine::PrefsStore::Current().SetInt("RecipeUnlockedPasta", 1);
    {
        const std::vector<Reward> designed{Booster(BoosterType::InGameBooster, IGBBubbleType::Beam)};
        Chest chest = MakeChest(Tier::GoldenChest, designed);
        // One number is enough: the rarity is still drawn, but with no recipe to choose from there
        // is no second draw.
        ScriptedDraw draw({50});
        EXPECT_EQ(chest.GetRewards(draw.Source()), designed);
        EXPECT_EQ(draw.asked, std::vector<int>{110});
        EXPECT_EQ(rig.CountLogs("No recipe to unlock"), 1);
    }
}

TEST(ContentChest, RandomBoostersAvoidTheValuesAlreadyHeld) {
    TestRig rig;
    // The boosters still free, in the order the draw indexes them, so drawing k must give entry k.
    const IGBBubbleType expected[] = {IGBBubbleType::RainbowBubble, IGBBubbleType::HorizontalBomb,
                                      IGBBubbleType::TapAndBlast, IGBBubbleType::Beam};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The random reward holds ColorBomb before the draw; the chest already gives Hook.
        Chest chest = MakeChest(Tier::WoodenChest, {Booster(BoosterType::Random, IGBBubbleType::ColorBomb),
                                                    Booster(BoosterType::InGameBooster, IGBBubbleType::Hook)});
        ScriptedDraw draw({k});
        const std::vector<Reward> rewards = chest.GetRewards(draw.Source());
        // Six values less ColorBomb and Hook leave four. The fixed Hook counts although it stands
        // after the random reward in the chest.
        EXPECT_EQ(draw.asked, std::vector<int>{4});
        ASSERT_EQ(rewards.size(), 2u);
        // The type changes along with the value: a settled random reward becomes a fixed in-game
        // booster.
        EXPECT_EQ(rewards[0], Booster(BoosterType::InGameBooster, expected[k]));
        EXPECT_EQ(chest.rewards[0], rewards[0]) << "drawn into the chest itself";
    }
    // A second random reward also avoids what the first one drew.
    Chest chest = MakeChest(Tier::WoodenChest, {Booster(BoosterType::Random, IGBBubbleType::ColorBomb),
                                                Booster(BoosterType::Random, IGBBubbleType::ColorBomb)});
    ScriptedDraw draw({0, 0});
    const std::vector<Reward> rewards = chest.GetRewards(draw.Source());
    // Both rewards hold ColorBomb, which is one value to avoid, so the first range is 5. Once
    // RainbowBubble is drawn it is avoided too: the range drops to 4, and index 0 now means
    // HorizontalBomb.
    EXPECT_EQ(draw.asked, (std::vector<int>{5, 4}));
    EXPECT_EQ(rewards[0].igbBooster, IGBBubbleType::RainbowBubble);
    EXPECT_EQ(rewards[1].igbBooster, IGBBubbleType::HorizontalBomb);
}

TEST(ContentChest, ASecondCallKeepsTheBoostersAndDrawsRecipesAnew) {
    TestRig rig;
    FillRecipeBook();
    Chest chest = MakeChest(Tier::SilverChest, {Booster(BoosterType::Random, IGBBubbleType::ColorBomb)});
    // Read in order: booster 2 of the five free ones is TapAndBlast, 0 selects common, and 0 picks
    // Pasta out of two.
    ScriptedDraw first({2, 0, 0});
    const std::vector<Reward> once = chest.GetRewards(first.Source());
    EXPECT_EQ(first.asked, (std::vector<int>{5, 100, 2}));
    EXPECT_EQ(once, (std::vector<Reward>{Booster(BoosterType::InGameBooster, IGBBubbleType::TapAndBlast),
                                         RecipeReward("Pasta")}));
    ScriptedDraw second({90, 0});
    const std::vector<Reward> twice = chest.GetRewards(second.Source());
    // There is no booster range this time, because the first call left a fixed booster in the
    // chest. 90 selects epic, where Tiramisu is the sole candidate.
    EXPECT_EQ(second.asked, (std::vector<int>{100, 1}));
    // Two rewards, not three: the Pasta from the first call was never stored in the chest.
    EXPECT_EQ(twice, (std::vector<Reward>{Booster(BoosterType::InGameBooster, IGBBubbleType::TapAndBlast),
                                          RecipeReward("Tiramisu")}));
}

TEST(ContentChest, NoBoosterLeftKeepsTheHeldOne) {
    TestRig rig;
    std::vector<Reward> rewards;
    // Values 0 to 4 are given as fixed boosters and the random reward holds Hook itself, so
    // nothing is left to draw.
    for (int value = 0; value < 5; ++value)
        rewards.push_back(Booster(BoosterType::InGameBooster, static_cast<IGBBubbleType>(value)));
    rewards.push_back(Booster(BoosterType::Random, IGBBubbleType::Hook));
    Chest chest = MakeChest(Tier::WoodenChest, rewards);
    ScriptedDraw draw({});
    const std::vector<Reward> drawn = chest.GetRewards(draw.Source());
    EXPECT_EQ(draw.asked, std::vector<int>{});
    // The reward keeps Hook but still turns into a fixed booster, so the caller is not handed an
    // unsettled random one.
    EXPECT_EQ(drawn.back(), Booster(BoosterType::InGameBooster, IGBBubbleType::Hook));
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "No booster to draw"), 1);
}

// The fixture's chests drawn with the game's own random source and the book still empty.
TEST(ContentChest, FixtureChestsDrawWithTheGamesRandomSource) {
    TestRig rig;
    // Fixes the sequence so a failure can be repeated; the checks do not depend on which booster
    // this seed gives.
    engine::Random::Seed(7);
    const ChapterContentCheck check = ChapterContentLoader::Check(1, testing_support::FixtureChapterText());
    // Stops here on a failed load, since the chapter is dereferenced next.
    ASSERT_TRUE(check.Ok());
    ChapterData::RewardChestData& chests = check.chapter->rewardChestData;
    // Called without an argument, GetRewards falls back on the game's own source. The result
    // matches the designed rewards, with no recipe added.
    EXPECT_EQ(chests.goldenChest.GetRewards(), chests.goldenChest.rewards);
    const std::vector<Reward> silver = chests.silverChest.GetRewards();
    ASSERT_EQ(silver.size(), 3u);
    EXPECT_EQ(silver[1].boosterType, BoosterType::InGameBooster);
    EXPECT_NE(silver[1].igbBooster, IGBBubbleType::Hook);
    EXPECT_NE(silver[1].igbBooster, IGBBubbleType::ColorBomb);
    // The first call has already settled the random booster, so the second repeats it without
    // drawing another.
    EXPECT_EQ(chests.silverChest.GetRewards(), silver);
    // Three calls but two messages: they come from the two silver draws, as the golden chest here
    // does not try for a recipe.
    EXPECT_EQ(rig.CountLogs("No recipe to unlock"), 2);
}
