/*
 * Defines the bubble kind that fills collecting goals, tagged with its family at construction; its
 * type selects the explosion effect.
 */
#pragma once

#include "game/board/Bubble.h"
#include "game/board/CollectableBubbleType.h"

namespace Vorrendal {

class CollectableBubble : public Bubble {
public:
    static constexpr BubbleFamily kFamily = BubbleFamily::Collectable;
    CollectableBubble() : Bubble(kFamily) {}

    CollectableBubbleType Type = CollectableBubbleType::Recipe;

    void ShowExplosionFx(FxPool* fxPool) override;
};

}  // namespace Vorrendal
