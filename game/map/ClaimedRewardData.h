#pragma once
// The rewards drawn from one chest tier of one chapter, as they are stored and travel in the save.

#include <vector>

#include "game/board/ChapterData.h"

namespace Vorrendal {

struct claimedRewardData {
    std::vector<ChapterData::Reward> claimedRewardArray;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("claimedRewardArray", self.claimedRewardArray);
    }
};

}  // namespace Vorrendal
