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
    // Every recipe unlocked (so also a cuisine without recipes).
    bool Completed() const;
    // Some recipe of the cuisine of this name is not read yet.
    bool NotRead() const;
    // The collection reward's stored flag; setting it queues a server save, then raises its notice.
    bool RewardClaimed() const;
    void RewardClaimed(bool value) const;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("name", self.name);
        visit("UnlockAtChapter", self.UnlockAtChapter);
        visit("recipes", self.recipes);
    }
};

}  // namespace Vorrendal
