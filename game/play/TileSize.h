#pragma once
// The board's tile size, measured from a red bubble's collider the way the grid rounds its own
// row heights. The level screen lays the board out with it and the camera fit sizes the view.

#include <optional>

namespace Vorrendal {

class BubblePool;

// Twice the radius, less 6 %, rounded to 3 decimals half to even.
float TileSizeFromRadius(float radius);

// The collider radius of a red bubble taken from (and given back to) the pool; none when the pool,
// its red bubbles or their collider are missing.
std::optional<float> RedBubbleRadius(BubblePool* pool);

}  // namespace Vorrendal
