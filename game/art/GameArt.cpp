/*
 * Hands one catalogue to each sprite family in turn, then registers the sounds; a static flag, set
 * before the work starts, makes this happen on the first call only.
 */
#include "game/art/GameArt.h"

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/GameSounds.h"

namespace Vorrendal {

void RegisterGameArt() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ArtCatalogue art;
    Art::RegisterBubbles(art);
    Art::RegisterBlockers(art);
    Art::RegisterCovers(art);
    Art::RegisterSpecials(art);
    Art::RegisterBoosters(art);
    Art::RegisterCollectables(art);
    Art::RegisterIcons(art);
    Art::RegisterUi(art);
    Art::RegisterHud(art);
    Art::RegisterLevel(art);
    Art::RegisterEffects(art);
    Art::RegisterChef(art);
    GameSounds::Register();
}

}  // namespace Vorrendal
