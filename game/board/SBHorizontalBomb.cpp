#include "game/board/SBHorizontalBomb.h"

#include "engine/core/Templates.h"

namespace Vorrendal {

std::vector<Bubble*> SBHorizontalBomb::Resolve(Level& /*level*/, Bubble* /*shotBubble*/) { return ResolveAlone(); }

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/HorizontalBomb",
                         [] { return BuildSpecialTemplate<SBHorizontalBomb>(SpecialBubbleType::HorizontalBomb)->GetGameObject(); });

}  // namespace Vorrendal
