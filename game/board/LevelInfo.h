#pragma once
// The content record of one level: its grid of tiles, colours, goals and scores. Loaded with its
// chapter and shared by every attempt; the factory may shuffle AvailableColors in place.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/board/ColorBubbleType.h"
#include "game/board/TileInfo.h"
#include "game/play/LevelGoal.h"

namespace Vorrendal {

// One grid row: entry c is cell c, null when empty. At least as long as the row is wide
// (Columns on even rows, Columns - 1 on odd ones); later entries are ignored.
struct LevelRow {
    std::vector<std::shared_ptr<TileInfo>> Tiles;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("Tiles", self.Tiles);
    }
};

// A predefined order of queue colours; play does not use them.
struct FixedBubbleSequence {
    std::vector<FixedBubbleTileInfo> Tiles;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("Tiles", self.Tiles);
    }
};

struct LevelInfo {
    int32_t Number = 0;  // counted over all chapters, from 1
    int32_t Rows = 0;
    int32_t Columns = 0;
    int32_t NumBubbles = 0;
    int32_t Star1Score = 0;
    int32_t Star2Score = 0;
    int32_t Star3Score = 0;
    float chargedShotMatchFillRate = 0;  // 0: the level has no charged shot
    float chargedShotBubbleFillRate = 0;
    std::vector<LevelRow> Tiles;
    std::vector<ColorBubbleType> AvailableColors;
    std::vector<std::shared_ptr<LevelGoal>> Goals;  // the first goal's kind is the level's mode
    bool areStartingBubbleSet = false;
    ColorBubbleType startingBubbleFirst = ColorBubbleType::Red;
    ColorBubbleType startingBubbleSecond = ColorBubbleType::Red;
    bool arePlayerBubblesDefined = false;  // not read by the game
    std::vector<FixedBubbleSequence> fixedPlayerBubbles;
    bool isRewardableLevel = false;
    int32_t rewardAmount = 0;

    // Every colour in value order. For record tools; the game does not call it.
    void Initialize();
    // Colour and random tiles over all rows. For record tools.
    int getTotalBubbleCount() const;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("Number", self.Number);
        visit("Rows", self.Rows);
        visit("Columns", self.Columns);
        visit("NumBubbles", self.NumBubbles);
        visit("Star1Score", self.Star1Score);
        visit("Star2Score", self.Star2Score);
        visit("Star3Score", self.Star3Score);
        visit("chargedShotMatchFillRate", self.chargedShotMatchFillRate);
        visit("chargedShotBubbleFillRate", self.chargedShotBubbleFillRate);
        visit("Tiles", self.Tiles);
        visit("AvailableColors", self.AvailableColors);
        visit("Goals", self.Goals);
        visit("areStartingBubbleSet", self.areStartingBubbleSet);
        visit("startingBubbleFirst", self.startingBubbleFirst);
        visit("startingBubbleSecond", self.startingBubbleSecond);
        visit("arePlayerBubblesDefined", self.arePlayerBubblesDefined);
        visit("fixedPlayerBubbles", self.fixedPlayerBubbles);
        visit("isRewardableLevel", self.isRewardableLevel);
        visit("rewardAmount", self.rewardAmount);
    }
};

}  // namespace Vorrendal
