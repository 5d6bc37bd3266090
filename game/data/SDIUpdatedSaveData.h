#pragma once
// A server copy of the player's progress, read whole before anything of it is stored. The parse
// writes nothing: it gives the record, or the first fault with its path ("data.levels[3].stars:
// missing"). Outside text is read leniently where that loses nothing (a text for a number reads
// 0), and an optional part that does not read is dropped with a warning naming it.

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/data/SDICustomData.h"
#include "game/data/SDILevelData.h"
#include "game/data/SDILives.h"
#include "game/data/SDIinGameBoosters.h"
#include "game/data/SDIpreGameBoosters.h"

namespace Vorrendal {

struct SDIUpdatedSaveData {
    struct Parsed;

    int goldCoins = 0;
    int adCoins = 0;
    std::vector<SDILevelData> levels;
    SDIinGameBoosters inGameBoosters;
    SDIpreGameBoosters preGameBoosters;
    SDILives lives;
    std::vector<std::string> recipeNames;
    std::vector<std::string> collectionReward;
    std::vector<std::string> chapterRewards;  // each names a chest
    int piggyCoins = 0;
    engine::Json claimedRewards = engine::Json::array();  // each element reads as claimed rewards
    SDICustomData customData;

    // `data` is the reply's member "data" (null when it has none).
    static Parsed Parse(const engine::Json* data);
};

struct SDIUpdatedSaveData::Parsed {
    std::optional<SDIUpdatedSaveData> record;  // none when rejected
    std::string fault;
    std::vector<std::string> warnings;  // what was dropped or mended, in the copy's order
};

}  // namespace Vorrendal
