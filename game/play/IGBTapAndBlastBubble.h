#pragma once
// The tap-and-blast booster: the hammer falls on the one bubble the player tapped.

#include "game/play/IGBBubble.h"

namespace Vorrendal {

class IGBTapAndBlastBubble : public IGBBubble {
public:
    void playExplosionSound() override;
    // Its blow is struck in flight: nothing is left to take on landing.
    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
};

}  // namespace Vorrendal
