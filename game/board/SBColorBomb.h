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
    // What a colour bomb aimed at `touchedBubble` would take: Resolve's choice for a touched
    // bubble, without the bomb itself and without marking anything.
    static std::vector<Bubble*> ResolveAOE(Level& level, Bubble* touchedBubble);
    void ShowExplosionFx(FxPool* fxPool) override;
    void playExplosionSound() override;
    // A trail from `from` to each of `targets`, from the effect pools.
    static void ShowTrails(FxPool* fxPool, engine::Vec3 from, const std::vector<engine::Ref<Bubble>>& targets);
};

}  // namespace Vorrendal
