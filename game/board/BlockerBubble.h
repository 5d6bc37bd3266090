#pragma once
// An obstacle bubble. Iron bubbles are plain blockers in the grid; webs and wings are blocker
// overlays parented to another bubble.

#include "game/board/BoardEnums.h"
#include "game/board/Bubble.h"

namespace Vorrendal {

class BlockerBubble : public Bubble {
public:
    static constexpr BubbleFamily kFamily = BubbleFamily::Blocker;
    BlockerBubble() : Bubble(kFamily) {}

    BlockerBubbleType Type = BlockerBubbleType::IronBubble;

    bool CanBeDestroyed() override { return true; }
    void ShowExplosionFx(FxPool* fxPool) override;
};

}  // namespace Vorrendal
