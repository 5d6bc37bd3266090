/*
 * Collects the bubbles of one grid row, and lists the cells of a row for the aim's preview. The
 * two work apart: Resolve reads the bubbles really in the grid, while the preview works out its
 * cells from the row number alone and so lists empty and filled cells alike.
 */
#include "game/play/IGBHorizontalBombBubble.h"

#include "engine/core/Templates.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

std::vector<Bubble*> IGBHorizontalBombBubble::Resolve(Level& level, Bubble* shotBubble, Bubble* /*touchedBubble*/) {
    std::vector<Bubble*> out;
    // The shot bubble's row decides when there is one; otherwise the booster's own Row does.
    const int row = (shotBubble ? shotBubble : this)->Row;
    // A row outside the grid adds no bubbles, which leaves the booster alone in the list.
    if (row >= 0 && static_cast<size_t>(row) < level.Tiles.size())
        for (const auto& cell : level.Tiles[static_cast<size_t>(row)])
            if (Bubble* b = cell.Get()) out.push_back(b);
    out.push_back(this);
    return out;
}

std::vector<LevelUtils::EmptyTileInfo> IGBHorizontalBombBubble::getAOEEmptyTilesForPosition(const GameLogic& gameLogic,
                                                                                           int row, int /*column*/) {
    std::vector<LevelUtils::EmptyTileInfo> out;
    // The lowest bit tells odd rows from even: row 3 gives columns 0 to 9, row 4 gives 0 to 10.
    const int cells = (row & 1) ? 10 : 11;
    for (int c = 0; c < cells; ++c) {
        LevelUtils::EmptyTileInfo info;
        info.Row = row;
        info.Column = c;
        info.Position =
            LevelUtils::getGamePositionFromGridPosition(row, c, gameLogic.layoutInfo, gameLogic.GOTopLine.Get()).XY();
        out.push_back(info);
    }
    return out;
}

void IGBHorizontalBombBubble::playExplosionSound() { SoundPlayer::PlaySoundFx("HorizontalBomb", 1); }

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/HorizontalBomb", [] {
    return IGBBubble::BuildTemplate<IGBHorizontalBombBubble>(IGBBubbleType::HorizontalBomb)->GetGameObject();
});

}  // namespace Vorrendal
