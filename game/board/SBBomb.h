#pragma once
// The bomb: takes its neighbours.

#include "game/board/SpecialBubble.h"

namespace Vorrendal {

class SBBomb : public SpecialBubble {
public:
    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) override;
    // "Bomb", once per use.
    void playExplosionSound() override;

protected:
    void OnActivated() override;
};

}  // namespace Vorrendal
