/*
 * Keeps the player's balances, the piggy bank's state and its timer in the preference store, and
 * supplies the clock that session and lives data also take their time from. The wallet setters
 * write straight through with no limit. setPiggyBankAmount does more: it caps the amount, detects
 * the moment the bank fills, restarts the timer, asks for a save and raises the notices.
 */
#include "game/data/PPEconomyData.h"

#include <algorithm>

#include "engine/platform/WallClock.h"
#include "game/data/PPConstants.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/data/PrefsAccess.h"
#include "game/economy/PiggyBankManager.h"
#include "game/frame/ConfigurationHelper.h"

namespace Vorrendal {

using prefs::Store;

engine::Notice<> PPEconomyData::onPiggyBankUpdated;
engine::Notice<> PPEconomyData::PiggyFull;

int PPEconomyData::getGemsAmount() {
    // The configured default is not written back here, so it applies afresh on each read until a
    // balance is stored.
    return Store().GetInt(PPConstants::amountGems, ConfigurationHelper::InitialGemsOrDefault());
}
void PPEconomyData::setGemsAmount(int count) { Store().SetInt(PPConstants::amountGems, count); }

int PPEconomyData::getGoldCoinsAmount() { return Store().GetInt(PPConstants::amountGoldCoins, 0); }
void PPEconomyData::setGoldCoinsAmount(int count) { Store().SetInt(PPConstants::amountGoldCoins, count); }

// With nothing stored the player has 1 ad coin, whereas gold coins start at 0.
int PPEconomyData::getAdCoinsAmount() { return Store().GetInt(PPConstants::amountAdCoins, 1); }
void PPEconomyData::setAdCoinsAmount(int count) { Store().SetInt(PPConstants::amountAdCoins, count); }

PPEconomyData::EnFirstExpenditureTrackingStatus PPEconomyData::getFirstExpenditureTrackingEnabled() {
    return static_cast<EnFirstExpenditureTrackingStatus>(Store().GetInt(PPConstants::firstExpenditureTrackingState, 0));
}
void PPEconomyData::setFirstExpenditureTrackingState(EnFirstExpenditureTrackingStatus state) {
    Store().SetInt(PPConstants::firstExpenditureTrackingState, static_cast<int32_t>(state));
}

int PPEconomyData::getPiggyBankAmount() { return Store().GetInt(PPConstants::amountPiggycoins, 0); }

void PPEconomyData::setPiggyBankAmount(int count) {
    const int max = PiggyBankManager::maxLimitPiggyBank;
    // Must be read before the write below, since the fill test compares the amounts before and
    // after it.
    const int old = getPiggyBankAmount();
    // A full bank that stays full is left alone, so its timer keeps the first start and no handler
    // runs again.
    if (count >= max && old >= max) return;
    count = std::min(count, max);
    Store().SetInt(PPConstants::amountPiggycoins, count);
    // True just on the crossing: if max were 100, going from 90 to 120 stores 100 and enters here,
    // while 90 to 95 does not.
    if (old < max && count >= max) {
        setPiggyFullPopupShown(false);
        startPiggyTimer();
        // Raised after the popup flag and the timer are set, so handlers find both up to date.
        if (PiggyFull.HasHandlers()) PiggyFull.Raise();
    }
    // Comes after the writes above, so the new amount, flag and start time are already stored when
    // the save runs. Without a manager the save is skipped, but the notice still goes out.
    if (PlayerPrefsManager* manager = PlayerPrefsManager::Instance()) manager->saveData();
    if (onPiggyBankUpdated.HasHandlers()) onPiggyBankUpdated.Raise();
}

void PPEconomyData::setPiggyBankAmountPP(int count) { Store().SetInt(PPConstants::amountPiggycoins, count); }

bool PPEconomyData::getPiggyFullPopupShown() { return prefs::GetFlag(PPConstants::popupPiggyBankFullShown); }
void PPEconomyData::setPiggyFullPopupShown(bool popupShownStatus) {
    prefs::SetFlag(PPConstants::popupPiggyBankFullShown, popupShownStatus);
}

void PPEconomyData::startPiggyTimer() {
    prefs::SetStoredSeconds(PPConstants::piggy_timer_start_timestamp, SecondsSinceEpoc());
}

int64_t PPEconomyData::getPiggyStartTime() {
    return prefs::GetStoredSeconds(PPConstants::piggy_timer_start_timestamp, "piggy timer start");
}

int64_t PPEconomyData::GetPiggyTimeElapsedInSecs() { return SecondsSinceEpoc() - getPiggyStartTime(); }

bool PPEconomyData::IsPiggyTimerOver(int LimitInSeconds) {
    // The limit itself counts as over: a start of 1000 with a limit of 60 is over from 1060 on.
    return SecondsSinceEpoc() - getPiggyStartTime() >= static_cast<int64_t>(LimitInSeconds);
}

void PPEconomyData::setPiggyBankUnlocked() { prefs::SetFlag(PPConstants::piggy_unlocked, true); }
bool PPEconomyData::isPiggyUnlocked() { return prefs::GetFlag(PPConstants::piggy_unlocked); }

int64_t PPEconomyData::SecondsSinceEpoc() { return engine::WallClock::NowUnixSeconds(); }

}  // namespace Vorrendal
