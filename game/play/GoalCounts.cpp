#include "game/play/GoalCounts.h"

#include <algorithm>

#include "game/board/Bubble.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"

namespace Vorrendal::GoalCounts {

namespace {

template <class Test> int32_t Count(const Tiles& tiles, Test test) {
    int32_t n = 0;
    for (const auto& row : tiles)
        for (const auto& tile : row)
            if (const Bubble* b = tile.Get(); b && test(*b)) ++n;
    return n;
}

}  // namespace

// By the bubble's family, not a look through its object's components: the whole board is counted
// at the end of every turn.
int32_t ColorBubbles(const Tiles& tiles) {
    return Count(tiles, [](const Bubble& b) { return BubbleAs<ColorBubble>(&b) != nullptr; });
}

int32_t Occupied(const Tiles& tiles) {
    return Count(tiles, [](const Bubble&) { return true; });
}

int32_t Collectables(const Tiles& tiles) {
    return Count(tiles, [](const Bubble& b) { return BubbleAs<CollectableBubble>(&b) != nullptr; });
}

int32_t LowestOccupiedRow(const Tiles& tiles) {
    int32_t lowest = 0;
    for (const auto& row : tiles)
        for (const auto& tile : row)
            if (const Bubble* b = tile.Get()) lowest = std::max<int32_t>(lowest, b->Row);
    return lowest;
}

}  // namespace Vorrendal::GoalCounts
