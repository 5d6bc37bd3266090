#pragma once
// The colour bomb: every visible bubble of one colour or kind. Its explosion draws a trail to
// each bubble it took.

#include <vector>

#include "engine/core/Object.h"
#include "game/board/SpecialBubble.h"

namespace Vorrendal {

class SBColorBomb : public SpecialBubble {
public:
    static constexpr float kTrailSeconds = 0.3f;

    std::vector<engine::Ref<Bubble>> bubbles;  // the last resolution's list

    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) override;
    void ShowExplosionFx(FxPool* fxPool) override;
};

}  // namespace Vorrendal
