/*
 * Stores when a session began and measures the time since then, both on PPEconomyData's clock.
 */
#include "game/data/PPForceAd.h"

#include "game/data/PPConstants.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PrefsAccess.h"

namespace Vorrendal {

void PPForceAd::setSessionStartTime() {
    prefs::SetStoredSeconds(PPConstants::lastSessionStartTime, PPEconomyData::SecondsSinceEpoc());
}

int64_t PPForceAd::getSessionStartTime() {
    return prefs::GetStoredSeconds(PPConstants::lastSessionStartTime, "session start");
}

int64_t PPForceAd::getTimeElapsedInSecs() {
    const int64_t now = PPEconomyData::SecondsSinceEpoc();
    int64_t start = getSessionStartTime();
    // Without a usable start, now takes its place; otherwise the result would be all the seconds
    // since 1970.
    if (start <= 0) start = now;
    return now - start;
}

}  // namespace Vorrendal
