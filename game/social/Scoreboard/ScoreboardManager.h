#pragma once
// The scoreboard service. For now it only carries the level's best score from before a win,
// which the scoreboard starts its climb from.

#include "game/frame/PrefabSingleton.h"

namespace Vorrendal {

class ScoreboardManager : public PrefabSingleton<ScoreboardManager> {
public:
    int oldScore = 0;
};

}  // namespace Vorrendal
