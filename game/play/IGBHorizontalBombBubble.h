#pragma once
// The horizontal bomb booster: every bubble of the row it lands in.

#include <vector>

#include "game/board/LevelUtils.h"
#include "game/play/IGBBubble.h"

namespace Vorrendal {

class GameLogic;

class IGBHorizontalBombBubble : public IGBBubble {
public:
    void playExplosionSound() override;
    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
    // Every cell of `row` (11 on even rows, 10 on odd ones) with its world centre, for the aim's
    // preview; the column does not matter.
    static std::vector<LevelUtils::EmptyTileInfo> getAOEEmptyTilesForPosition(const GameLogic& gameLogic, int row,
                                                                              int column);
};

}  // namespace Vorrendal
