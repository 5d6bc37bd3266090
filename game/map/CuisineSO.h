#pragma once
// A cuisine of the recipe book, made by the designers: recipes in book order, open from a chapter.

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/RecipeSO.h"

namespace Vorrendal {

struct CuisineSO {
    std::string name;
    int32_t UnlockAtChapter = 1;
    std::vector<RecipeSO> recipes;

    // Open once the last won level lies in UnlockAtChapter or later (chapter 1 before any win).
    bool Unlocked() const;
};

}  // namespace Vorrendal
