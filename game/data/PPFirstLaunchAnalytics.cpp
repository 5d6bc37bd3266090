/*
 * Generates a getter and a setter for each first-launch event from one macro, both using the same
 * stored flag. The overloads differ by argument: PlayPressed() reads, PlayPressed(true) sets.
 */
#include "game/data/PPFirstLaunchAnalytics.h"

#include "game/data/PrefsAccess.h"

namespace Vorrendal {

// Each flag's key is the prefix and the flag's own name.
#define FIRST_LAUNCH_FLAG(name)                                                                              \
    bool PPFirstLaunchAnalytics::name() { return prefs::GetFlag(prefs::Key(prefKey, #name)); }              \
    void PPFirstLaunchAnalytics::name(bool value) { prefs::SetFlag(prefs::Key(prefKey, #name), value); }

// The method name becomes part of the key, here "FirstLaunchPlayPressed", so renaming a method
// loses its stored flag.
FIRST_LAUNCH_FLAG(PlayPressed)
FIRST_LAUNCH_FLAG(LevelPopuped)
FIRST_LAUNCH_FLAG(LevelButtonPressed)
FIRST_LAUNCH_FLAG(LoadedToLevel1)
FIRST_LAUNCH_FLAG(ObjectiveShown)
FIRST_LAUNCH_FLAG(TutorialShown)
FIRST_LAUNCH_FLAG(TutorialDismissed)
FIRST_LAUNCH_FLAG(PrivacyPolicyAccepted)
FIRST_LAUNCH_FLAG(PlayLoginShown)

#undef FIRST_LAUNCH_FLAG

}  // namespace Vorrendal
