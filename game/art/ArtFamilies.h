#pragma once
// The game's sprites by family, each named the way its sprites are. RegisterGameArt calls them
// all; icons go before the screens' pieces, which name some of them again.

namespace Vorrendal {
class ArtCatalogue;
}

namespace Vorrendal::Art {

void RegisterBubbles(ArtCatalogue& art);       // bubble/
void RegisterBlockers(ArtCatalogue& art);      // blocker/
void RegisterCovers(ArtCatalogue& art);        // cover/
void RegisterSpecials(ArtCatalogue& art);      // special/
void RegisterBoosters(ArtCatalogue& art);      // igb/, pgb/
void RegisterCollectables(ArtCatalogue& art);  // collectable/
void RegisterIcons(ArtCatalogue& art);         // icon/
void RegisterUi(ArtCatalogue& art);            // ui/: panels, buttons, stars, switches, pins
void RegisterHud(ArtCatalogue& art);           // ui/: the level screen's HUD
void RegisterLevel(ArtCatalogue& art);         // bg/, board/
void RegisterEffects(ArtCatalogue& art);       // fx/, leaf/
void RegisterChef(ArtCatalogue& art);          // chef/

}  // namespace Vorrendal::Art
