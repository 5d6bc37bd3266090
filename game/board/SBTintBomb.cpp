#include "game/board/SBTintBomb.h"

#include "engine/core/Templates.h"

namespace Vorrendal {

std::vector<Bubble*> SBTintBomb::Resolve(Level& /*level*/, Bubble* /*shotBubble*/) { return ResolveAlone(); }

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/TintBomb",
                         [] { return BuildSpecialTemplate<SBTintBomb>(SpecialBubbleType::TintBomb)->GetGameObject(); });

}  // namespace Vorrendal
