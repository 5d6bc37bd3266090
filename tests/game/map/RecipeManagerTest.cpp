// The recipe book: its file checked whole before any of it is used, lookups in book order, and
// the collection as the server save carries it and restores it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "game/data/PPRewardData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/map/RecipeManager.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/RecipeFixture.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {

// Keeps book order, so one vector comparison checks the count, the names and their order.
std::vector<std::string> CuisineNames(const std::vector<CuisineSO>& cuisines) {
    std::vector<std::string> names;
    for (const CuisineSO& cuisine : cuisines) names.push_back(cuisine.name);
    return names;
}

}  // namespace

TEST(RecipeBook, TheShippedFileAndTheFixtureRead) {
    TestRig rig;
    // A rejected file also yields an empty book, so the error count below is what shows that the
    // empty book was accepted as valid.
    EXPECT_TRUE(RecipeManager::Instance()->recipeData.empty()) << "the shipped book is empty for now";
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);

    // Checks the text directly, without the shared book or a content folder. The result holds
    // either the cuisines or, when they are unset, the fault.
    const RecipeManager::RecipeContent fixture = RecipeManager::CheckRecipeData(testing_support::FixtureRecipesText());
    ASSERT_TRUE(fixture.cuisines) << fixture.fault;
    EXPECT_EQ(CuisineNames(*fixture.cuisines), (std::vector<std::string>{"Italian", "Japanese"}));
    const CuisineSO& japanese = (*fixture.cuisines)[1];
    EXPECT_EQ(japanese.UnlockAtChapter, 3);
    ASSERT_EQ(japanese.recipes.size(), 2u);
    EXPECT_EQ(japanese.recipes[1].name, "Ramen");
    EXPECT_EQ(japanese.recipes[1].recipeRarity, Rarity::Rare);
    EXPECT_TRUE((*fixture.cuisines)[0].recipes[2].notUnlockedByChance);
}

// Indexes in a fault's path are zero-based, so recipeData[1].recipes[0] is the first recipe of the
// second cuisine. A single fault anywhere leaves the whole result without cuisines, even when
// other entries are good.
TEST(RecipeBook, AFaultyFileIsRejectedWholeWithItsFirstFaultAndPath) {
    // The three builders nest, recipe inside cuisine inside book, and escape nothing, so the names
    // passed in must hold no quote or backslash.
    const auto book = [](const std::string& cuisines) { return R"({"recipeData": [)" + cuisines + "]}"; };
    const auto recipe = [](const std::string& name, int rarity = 0) {
        return R"({"name": ")" + name + R"(", "recipeRarity": )" + std::to_string(rarity) + "}";
    };
    const auto cuisine = [](const std::string& name, const std::string& recipes) {
        return R"({"name": ")" + name + R"(", "UnlockAtChapter": 1, "recipes": [)" + recipes + "]}";
    };
    struct Case {
        std::string text;
        std::string fault;  // its start
    };
    // A name of 65 letters is one over the limit, and a semicolon is refused at any length. Recipe
    // names must be unique across the whole book, not just within a cuisine: Curry under Indian is
    // refused because Thai already has it. The second Thai has no recipes, so its name is its only
    // fault.
    const std::vector<Case> cases = {
        {"{\"recipeData\": [", "not JSON: "},
        {"[]", "recipeData: missing"},
        {R"({"recipes": []})", "recipeData: missing"},
        {R"({"recipeData": {}})", "recipeData: expected an array"},
        {book(R"({"UnlockAtChapter": 1, "recipes": []})"), "recipeData[0].name: missing or empty"},
        {book(cuisine("Thai", recipe("Pad;Thai"))), "recipeData[0].recipes[0].name: at most 64 letters"},
        {book(cuisine("Thai", recipe(std::string(65, 'a')))), "recipeData[0].recipes[0].name: at most 64"},
        {book(cuisine("Thai", recipe("Curry")) + "," + cuisine("Thai", "")),
         "recipeData[1].name: the name of another cuisine"},
        {book(cuisine("Thai", recipe("Curry")) + "," + cuisine("Indian", recipe("Curry"))),
         "recipeData[1].recipes[0].name: the name of another recipe"},
        {book(cuisine("Thai", recipe("Curry", 3))), "recipeData[0].recipes[0].recipeRarity: 3 is not a rarity"},
        {book(cuisine("Thai", recipe("Curry", -1))), "recipeData[0].recipes[0].recipeRarity: -1 is not a rarity"},
        {book(cuisine("Thai", R"({"name": "Curry", "recipeRarity": "Rare"})")),
         "recipeData[0].recipes[0].recipeRarity: expected a number"},
        {book(R"({"name": "Thai", "UnlockAtChapter": "one", "recipes": []})"),
         "recipeData[0].UnlockAtChapter: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RecipeManager::RecipeContent content = RecipeManager::CheckRecipeData(c.text);
        EXPECT_FALSE(content.cuisines);
        // Compares only as much as the case spells out, which leaves the parser's own wording
        // after "not JSON: " open. A fault shorter than expected compares unequal.
        EXPECT_EQ(content.fault.substr(0, c.fault.size()), c.fault) << content.fault;
    }
    // The counterpart of the refusals: a space, an underscore, a digit and a hyphen are all
    // accepted in names.
    const RecipeManager::RecipeContent plain = RecipeManager::CheckRecipeData(book(cuisine("Thai Food_2-b", recipe("Green Curry"))));
    EXPECT_TRUE(plain.cuisines) << plain.fault;
}

TEST(RecipeBook, ABrokenFileLeavesTheBookEmptyAfterOneLine) {
    TestRig rig;
    testing_support::ContentFolder folder;
    folder.WriteText(RecipeManager::kResource, R"({"recipeData": [{"name": "", "recipes": []}]})");
    EXPECT_TRUE(RecipeManager::LoadRecipeData().empty());
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Recipes: Recipes.json rejected (recipeData[0].name: missing or empty)"), 1);
    // Counts error lines of every text, so the rejection above must be the only one.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 1);

    // A rejection is not remembered: the next load reads the new text under the same resource
    // name.
    folder.WriteText(RecipeManager::kResource, testing_support::FixtureRecipesText());
    EXPECT_EQ(CuisineNames(RecipeManager::LoadRecipeData()), (std::vector<std::string>{"Italian", "Japanese"}));
}

TEST(RecipeBook, LookupsFollowBookOrderAndRecordIdentity) {
    TestRig rig;
    RecipeManager& book = testing_support::UseFixtureRecipes();
    const RecipeSO* ramen = book.FindRecipe("Ramen");
    ASSERT_NE(ramen, nullptr);
    EXPECT_EQ(ramen->cuisine(), book.FindCuisine("Japanese"));
    EXPECT_EQ(book.FindRecipe("Udon"), nullptr);
    // The copy has equal fields but another address, so it belongs to no cuisine. Code that needs
    // a recipe's cuisine must hold a pointer or reference into the book.
    const RecipeSO copy = *ramen;
    EXPECT_EQ(copy.cuisine(), nullptr) << "the cuisine holds that very record, not one of its name";
    // Cleared so that the count below covers the failed cuisine lookup alone.
    rig.ClearLogs();
    EXPECT_EQ(book.FindCuisine("French"), nullptr);
    EXPECT_EQ(rig.CountLogs("Recipes: no cuisine French"), 1);
}

TEST(RecipeBook, TheCollectionLeavesInBookOrderAndIsRestoredWithoutNoticesOrSaves) {
    TestRig rig;
    RecipeManager& book = testing_support::UseFixtureRecipes();
    int notices = 0;
    const auto count = [&notices] { ++notices; };
    const auto countName = [&notices](const std::string&) { ++notices; };
    // Tokens stand in the order of their lists, because each must go back to the list that issued
    // it.
    const engine::NoticeToken tokens[] = {PPRewardData::onNotReadChanged.Add(count),
                                          PPRewardData::onCuisineRewardReceived.Add(count),
                                          PPRewardData::RecipeUnlocked.Add(countName),
                                          PPRewardData::CollectionCompleted.Add(countName)};

    // Udon is not in the book and Italian is a cuisine, so neither counts as a recipe. In the
    // claimed rewards it is the other way round: Pasta is a recipe and French is unknown, which
    // leaves Japanese.
    book.UpdateRecipeUnlocks({"Ramen", "Udon", "Pasta", "Italian"});
    book.UpdateCollectionRewardClaimed({"Japanese", "Pasta", "French"});
    EXPECT_EQ(book.GetUnlockedRecipeNames(), (std::vector<std::string>{"Pasta", "Ramen"}));
    EXPECT_EQ(book.GetCollectionRewardClaimed(), std::vector<std::string>{"Japanese"});
    EXPECT_FALSE(engine::PrefsStore::Current().HasKey("RecipeUnlockedUdon")) << "only the book's names become keys";
    EXPECT_FALSE(engine::PrefsStore::Current().HasKey("cuisine_reward_French"));
    EXPECT_FALSE(PPRewardData::GetAnyRecipeNotRead()) << "restored recipes are not marked not read";
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(PlayerPrefsManager::Instance()->saveRequestCount(), 0);

    // A restore adds to what is unlocked and never takes away. Sushi lands between Pasta and Ramen
    // because the result follows the book, not the order of unlocking.
    book.UpdateRecipeUnlocks({"Sushi"});
    EXPECT_EQ(book.GetUnlockedRecipeNames(), (std::vector<std::string>{"Pasta", "Sushi", "Ramen"})) << "others stay";
    // The callbacks hold a reference to the local counter, so they must be gone before the test
    // returns; the static lists live on.
    PPRewardData::onNotReadChanged.Remove(tokens[0]);
    PPRewardData::onCuisineRewardReceived.Remove(tokens[1]);
    PPRewardData::RecipeUnlocked.Remove(tokens[2]);
    PPRewardData::CollectionCompleted.Remove(tokens[3]);
}
