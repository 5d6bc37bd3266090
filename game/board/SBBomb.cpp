#include "game/board/SBBomb.h"

#include "engine/core/Templates.h"

namespace Vorrendal {

// Its sound plays once per use, so the flag is armed again on every activation.
void SBBomb::OnActivated() {
    SpecialBubble::OnActivated();
    playColorBubbleSFX = true;
}

std::vector<Bubble*> SBBomb::Resolve(Level& /*level*/, Bubble* /*shotBubble*/) { return ResolveAlone(); }

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/Bomb",
                         [] { return BuildSpecialTemplate<SBBomb>(SpecialBubbleType::Bomb)->GetGameObject(); });

}  // namespace Vorrendal
