#pragma once
// The fixture recipe book: two cuisines, Italian (Pasta, Pizza, Tiramisu; open from chapter 1)
// and Japanese (Sushi, Ramen; open from chapter 3), put into the recipe service.

#include <gtest/gtest.h>

#include "game/map/RecipeManager.h"
#include "tests/support/ContentFixture.h"

namespace testing_support {

inline std::string FixtureRecipesText() { return ReadFile(FixturesFolder() / "Recipes.json"); }

// The service's book becomes the fixture's; the service is made when there is none yet.
inline Vorrendal::RecipeManager& UseFixtureRecipes() {
    Vorrendal::RecipeManager* manager = Vorrendal::RecipeManager::Instance();
    Vorrendal::RecipeManager::RecipeContent content = Vorrendal::RecipeManager::CheckRecipeData(FixtureRecipesText());
    EXPECT_TRUE(content.cuisines) << content.fault;
    if (content.cuisines) manager->recipeData = std::move(*content.cuisines);
    return *manager;
}

}  // namespace testing_support
