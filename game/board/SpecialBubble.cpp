/*
 * Readies a special bubble on each activation and bursts it with the effect pooled for its Type.
 */
#include "game/board/SpecialBubble.h"

#include "game/board/FxPool.h"

namespace Vorrendal {

void SpecialBubble::OnActivated() {
    Bubble::OnActivated();
    isResolved = false;
}

void SpecialBubble::ShowExplosionFx(FxPool* fxPool) {
    if (fxPool) ShowEffectFrom(fxPool->GetBoosterBubbleParticlePool(Type));
}

}  // namespace Vorrendal
