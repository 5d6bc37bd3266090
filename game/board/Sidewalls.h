#pragma once
// Marks the two side walls, so the aim walk can tell a wall hit from a bubble or the top line.
// Nothing happens when something enters a wall.

#include "engine/core/Component.h"

namespace Vorrendal {

class Sidewalls : public engine::Component {};

}  // namespace Vorrendal
