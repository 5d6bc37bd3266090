#include "game/map/RecipeSO.h"

#include "game/data/PrefsAccess.h"

namespace Vorrendal {

bool RecipeSO::Unlocked() const { return prefs::GetFlag(prefs::Key("RecipeUnlocked", name)); }

}  // namespace Vorrendal
