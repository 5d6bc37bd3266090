#pragma once
// The colour bomb booster: every visible bubble of the touched bubble's colour, special kind or
// blocker kind, with a trail to each.

#include <vector>

#include "engine/core/Object.h"
#include "game/play/IGBBubble.h"

namespace Vorrendal {

class IGBColorBombBubble : public IGBBubble {
public:
    std::vector<engine::Ref<Bubble>> bubbles;  // the last Resolve's list

    void ShowExplosionFx(FxPool* fxPool) override;
    void playExplosionSound() override;
    // Without a shot bubble (the aim's preview) the bomb itself is left out.
    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
};

}  // namespace Vorrendal
