#pragma once
// A spider web: an overlay that lets its bubble hold up the group hanging from it, or a web in
// a cell of its own. Its effects are rules of the turn, keyed on the bubble's hasSpiderWeb.

#include "game/board/BlockerBubble.h"

namespace Vorrendal {

class BlockerSpiderWeb : public BlockerBubble {};

}  // namespace Vorrendal
