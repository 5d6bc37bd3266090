/*
 * Fills the record's colour list and counts its bubble tiles, for tools.
 */
#include "game/board/LevelInfo.h"

namespace Vorrendal {

void LevelInfo::Initialize() {
    AvailableColors = {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue, ColorBubbleType::Purple,
                       ColorBubbleType::Yellow};
}

int LevelInfo::getTotalBubbleCount() const {
    int count = 0;
    // An empty cell's null pointer fails both casts and adds nothing; entries past the row's width
    // still count.
    for (const LevelRow& row : Tiles)
        for (const std::shared_ptr<TileInfo>& tile : row.Tiles)
            if (dynamic_cast<const BubbleTileInfo*>(tile.get()) || dynamic_cast<const RandomBubbleTileInfo*>(tile.get()))
                ++count;
    return count;
}

}  // namespace Vorrendal
