#pragma once
// Grid counts shared by the level goals and the HUD counter. Every row is walked, the spare last
// row included; an empty handle is an empty cell.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace Vorrendal {

class Bubble;

namespace GoalCounts {

using Tiles = std::vector<std::vector<engine::Ref<Bubble>>>;

// Cells holding a colour bubble or a kind derived from it (the chameleon counts).
int32_t ColorBubbles(const Tiles& tiles);
// Cells holding any bubble.
int32_t Occupied(const Tiles& tiles);
// Cells whose bubble carries a collectable.
int32_t Collectables(const Tiles& tiles);
// The greatest Row among the occupied cells, that is the lowest one; 0 on an empty grid.
int32_t LowestOccupiedRow(const Tiles& tiles);

}  // namespace GoalCounts

}  // namespace Vorrendal
