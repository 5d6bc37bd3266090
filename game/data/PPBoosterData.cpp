/*
 * Reads and writes booster stock and unlock flags in the preference store, one entry per booster,
 * under a key joined from a PPConstants prefix and the booster's ToString name. Nothing is cached
 * here, so each getter asks the store again, and a booster with no stored count reads 0.
 */
#include "game/data/PPBoosterData.h"

#include "game/data/PPConstants.h"
#include "game/data/PrefsAccess.h"

namespace Vorrendal {

using prefs::Key;
using prefs::Store;

int PPBoosterData::getIGBCount(IGBBubbleType boosterType) {
    return Store().GetInt(Key(PPConstants::IGBCount, ToString(boosterType)), 0);
}
void PPBoosterData::setIGBCount(IGBBubbleType boosterType, int count) {
    // 0 passes, so the last booster can be spent; -1 leaves the stored stock as it was.
    if (count < 0) return;
    Store().SetInt(Key(PPConstants::IGBCount, ToString(boosterType)), count);
}

int PPBoosterData::getPGBCount(PGBType boosterType) {
    return Store().GetInt(Key(PPConstants::PGBCount, ToString(boosterType)), 0);
}
void PPBoosterData::setPGBCount(PGBType boosterType, int count) {
    Store().SetInt(Key(PPConstants::PGBCount, ToString(boosterType)), count);
}

bool PPBoosterData::isIGBUnlocked(IGBBubbleType boosterType) {
    return prefs::GetFlag(Key(PPConstants::IGBLockStatus, ToString(boosterType)));
}
void PPBoosterData::setIGBUnlocked(IGBBubbleType boosterType) {
    prefs::SetFlag(Key(PPConstants::IGBLockStatus, ToString(boosterType)), true);
}

bool PPBoosterData::isPGBUnlocked(PGBType boosterType) {
    return prefs::GetFlag(Key(PPConstants::PGBLockStatus, ToString(boosterType)));
}
void PPBoosterData::setPGBUnlocked(PGBType boosterType) {
    prefs::SetFlag(Key(PPConstants::PGBLockStatus, ToString(boosterType)), true);
}

}  // namespace Vorrendal
