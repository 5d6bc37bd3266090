/*
 * Registers "Board/Covers/Ice" as a template whose builder makes an IceCover through
 * BubbleTemplate::BuildCover.
 */
#include "game/board/IceCover.h"

#include "engine/core/Templates.h"
#include "game/board/BubbleTemplate.h"

namespace Vorrendal {

ENGINE_REGISTER_TEMPLATE("Board/Covers/Ice", [] { return BubbleTemplate::BuildCover<IceCover>("IceCover", "cover/Ice"); });

}  // namespace Vorrendal
