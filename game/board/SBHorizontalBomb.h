#pragma once
// The horizontal bomb: takes its row.

#include "game/board/SpecialBubble.h"

namespace Vorrendal {

class SBHorizontalBomb : public SpecialBubble {
public:
    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) override;
    void playExplosionSound() override;
};

}  // namespace Vorrendal
