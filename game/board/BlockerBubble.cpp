/*
 * Gives blocker bubbles their explosion effect, taken from the pool that matches their Type, and
 * registers the iron bubble's template.
 */
#include "game/board/BlockerBubble.h"

#include "engine/core/Templates.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/FxPool.h"

namespace Vorrendal {

void BlockerBubble::ShowExplosionFx(FxPool* fxPool) {
    // Without a pool set the bubble goes without an effect.
    if (fxPool) ShowEffectFrom(fxPool->GetBlockerBubbleParticlePool(Type));
}

// Iron bubbles are plain blockers.
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Blocker/IronBubble", [] {
    auto* iron = BubbleTemplate::Build<BlockerBubble>("BlockerBubble_IronBubble", "blocker/IronBubble");
    iron->Type = BlockerBubbleType::IronBubble;
    return iron->GetGameObject();
});

}  // namespace Vorrendal
