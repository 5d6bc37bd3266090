#pragma once
// Stored wallet, piggy bank and the game clock.

#include <cstdint>

#include "engine/core/Notice.h"

namespace Vorrendal {

class PPEconomyData {
public:
    enum class EnFirstExpenditureTrackingStatus : int32_t { DoNotTrack = 0, ShouldTrack = 1, Tracked = 2 };

    static engine::Notice<> onPiggyBankUpdated;  // after every capped piggy-bank write
    static engine::Notice<> PiggyFull;           // when a capped write fills the piggy bank

    // Before any balance is stored the player has the configured initial gems.
    static int getGemsAmount();
    static void setGemsAmount(int count);  // a plain write; saving goes through PlayerPrefsManager
    static int getGoldCoinsAmount();
    static void setGoldCoinsAmount(int count);
    static int getAdCoinsAmount();
    static void setAdCoinsAmount(int count);
    static EnFirstExpenditureTrackingStatus getFirstExpenditureTrackingEnabled();
    static void setFirstExpenditureTrackingState(EnFirstExpenditureTrackingStatus state);

    static int getPiggyBankAmount();
    // Capped at the piggy bank's size, with its notices and a server save.
    static void setPiggyBankAmount(int count);
    // Plain write: no cap, no notice, no save.
    static void setPiggyBankAmountPP(int count);
    static bool getPiggyFullPopupShown();
    static void setPiggyFullPopupShown(bool popupShownStatus);
    static void startPiggyTimer();
    static int64_t getPiggyStartTime();
    static int64_t GetPiggyTimeElapsedInSecs();
    static bool IsPiggyTimerOver(int LimitInSeconds);
    static void setPiggyBankUnlocked();
    static bool isPiggyUnlocked();

    // Whole seconds since 1970-01-01 UTC, truncated toward zero.
    static int64_t SecondsSinceEpoc();
};

}  // namespace Vorrendal
