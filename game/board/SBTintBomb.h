#pragma once
// The tint bomb: repaints its neighbours in the shot's colour, then pops them with their cluster.

#include "game/board/SpecialBubble.h"

namespace Vorrendal {

class SBTintBomb : public SpecialBubble {
public:
    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) override;
    void playExplosionSound() override;
};

}  // namespace Vorrendal
