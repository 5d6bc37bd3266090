#pragma once
// Fire crackers: rockets fly from the special to up to three visible bubbles.

#include <vector>

#include "engine/core/Object.h"
#include "game/board/SpecialBubble.h"

namespace Vorrendal {

class SBFireCracker : public SpecialBubble {
public:
    static constexpr int kRocketCount = 3;

    engine::Ref<engine::GameObject> GOSpriteRenderer;  // the child that shows the bubble
    std::vector<engine::Ref<engine::GameObject>> rockets;

    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) override;

protected:
    // Shown whole again, the rockets put away at the special.
    void OnActivated() override;
};

}  // namespace Vorrendal
