/*
 * Holds the first-chest tutorial as one stored int: the setter writes 1, and the getter answers
 * true while the value is missing or not 1.
 */
#include "game/data/PPTutorialSave.h"

#include "game/data/PrefsAccess.h"

namespace Vorrendal {

namespace {
constexpr const char* kFirstChestRewardTutorial = "collect_first_chest_reward_tutorial";
}

void PPTutorialSave::setFirstChestRewardTutorial() { prefs::Store().SetInt(kFirstChestRewardTutorial, 1); }
bool PPTutorialSave::getFirstChestRewardTutorial() { return prefs::Store().GetInt(kFirstChestRewardTutorial, 0) != 1; }

}  // namespace Vorrendal
