/*
 * Keeps level progress in the preference store through pairs of getters and setters. Values that
 * belong to one level use a key ending in its number, while markers such as the next or the last
 * failed level have a single fixed key. The setters overwrite without looking at the stored value,
 * and the default in each getter decides what a new player sees.
 */
#include "game/data/PPLevelData.h"

#include "engine/core/Log.h"
#include "game/data/PPConstants.h"
#include "game/data/PrefsAccess.h"

namespace Vorrendal {

using prefs::Key;
using prefs::Store;

// Level 1 is open from the start, so a new player reads 1 here and as the last played level, not
// 0.
int PPLevelData::getNextLevel() { return Store().GetInt(PPConstants::nextLevel, 1); }
void PPLevelData::setNextLevel(int levelNumber) { Store().SetInt(PPConstants::nextLevel, levelNumber); }

int PPLevelData::getLastPlayedLevel() { return Store().GetInt(PPConstants::lastPlayedLevel, 1); }
void PPLevelData::setLastPlayedLevel(int levelNumber) { Store().SetInt(PPConstants::lastPlayedLevel, levelNumber); }

// 0 is returned both for a level with no stored result and for one stored with 0 stars.
int PPLevelData::getLevelStars(int levelNumber) { return Store().GetInt(Key(PPConstants::levelStars, levelNumber), 0); }
void PPLevelData::setLevelStars(int levelNumber, int stars) {
    Store().SetInt(Key(PPConstants::levelStars, levelNumber), stars);
}

int PPLevelData::GetHighScore(int level) { return Store().GetInt(Key(PPConstants::high_score, level), 0); }
void PPLevelData::SetHighScore(int level, int score) { Store().SetInt(Key(PPConstants::high_score, level), score); }

bool PPLevelData::getGoldenPinStatusForLevel(int levelNumber) {
    return prefs::GetFlag(Key(PPConstants::levelGoldenPinBool, levelNumber));
}
// Takes no value, so a pin that has been set cannot be cleared through this class.
void PPLevelData::setGoldenPinStatusForLevel(int levelNumber) {
    prefs::SetFlag(Key(PPConstants::levelGoldenPinBool, levelNumber), true);
}

// Kept under its own key, such as "goldenpin_shown_12", so it can be set independently of the pin
// status above.
bool PPLevelData::getGoldenPinAnimation(int levelNumber) { return prefs::GetFlag(Key("goldenpin_shown_", levelNumber)); }
void PPLevelData::setGoldenPinAnimation(int levelNumber) { prefs::SetFlag(Key("goldenpin_shown_", levelNumber), true); }

bool PPLevelData::getLevelAttemptStatus(int levelNumber) {
    const std::string key = Key(PPConstants::levelAttemptBool, levelNumber);
    engine::Log::Info("First attempt status key is " + key);
    // Inverted against the stored value: a missing entry reads 0 and gives true, and once
    // setLevelAttemptStatus has written 1 the answer is false.
    return Store().GetInt(key, 0) != 1;
}
void PPLevelData::setLevelAttemptStatus(int levelNumber) {
    Store().SetInt(Key(PPConstants::levelAttemptBool, levelNumber), 1);
}

// The 1 is the value for a missing entry, so this reads true until false is stored; the star
// animation flag below works the same way.
bool PPLevelData::getUnlockedNextLevel() { return prefs::GetFlag(PPConstants::unlockedNextLevel, 1); }
void PPLevelData::setUnlockedNextLevel(bool isUnlocked) { prefs::SetFlag(PPConstants::unlockedNextLevel, isUnlocked); }

bool PPLevelData::getLastLevelStarAnimationCompleted() { return prefs::GetFlag(PPConstants::lastLevelStarAnimation, 1); }
void PPLevelData::setLastLevelStarAnimationCompleted(bool isCompleted) {
    prefs::SetFlag(PPConstants::lastLevelStarAnimation, isCompleted);
}

int PPLevelData::getLastLevelFailed() { return Store().GetInt(PPConstants::lastLevelFailed, 0); }
void PPLevelData::setLastLevelFailed(int levelNumber) { Store().SetInt(PPConstants::lastLevelFailed, levelNumber); }

int PPLevelData::getLastLevelAttempted() { return Store().GetInt("last_level_attempted", 0); }
void PPLevelData::setLastLevelAttempted(int levelNumber) { Store().SetInt("last_level_attempted", levelNumber); }

// The key has no level number, so one value is held at a time and a write for another level
// replaces it.
int PPLevelData::getTemporaryPreviousLevelStar() { return Store().GetInt("temporaryPreviousLevelStarCount", 0); }
void PPLevelData::setTemporaryPreviousLevelStar(int stars) { Store().SetInt("temporaryPreviousLevelStarCount", stars); }

bool PPLevelData::getComingSoonPopupStatus() { return prefs::GetFlag(PPConstants::comingSoonPopupStatus); }
void PPLevelData::setComingSoonPopupStatus(bool status) { prefs::SetFlag(PPConstants::comingSoonPopupStatus, status); }

}  // namespace Vorrendal
