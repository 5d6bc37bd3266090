#pragma once

#include "game/board/Bubble.h"
#include "game/board/CollectableBubbleType.h"

namespace Vorrendal {

class CollectableBubble : public Bubble {
public:
    CollectableBubbleType Type = CollectableBubbleType::Recipe;

    void ShowExplosionFx(FxPool* fxPool) override;
};

}  // namespace Vorrendal
