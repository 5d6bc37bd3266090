#pragma once
// A colour bubble that changes colour after every turn. It starts with its template's colour;
// nothing that hands it out sets one.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/board/ColorBubble.h"

namespace Vorrendal {

class BlockerChameleonBubble : public ColorBubble {
public:
    std::vector<std::string> bubbleSprites;  // by ColorBubbleType
    engine::Ref<engine::SpriteRenderer> bubbleSpriteRenderer;
};

}  // namespace Vorrendal
