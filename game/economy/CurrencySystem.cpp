#include "game/economy/CurrencySystem.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/NumberRule.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {

// A negative amount would turn an add into a spend (or a spend into an add) behind the caller's back.
bool Refused(const char* what, int amount) {
    if (amount >= 0) return false;
    engine::Log::Warning("CurrencySystem: refused to " + std::string(what) + " " + std::to_string(amount) + " gems");
    return true;
}

}  // namespace

void CurrencySystem::addGems(int amount) {
    if (Refused("add", amount)) return;
    // Held at the stored type's top: a balance never wraps to a debt.
    const int balance = engine::SaturatingCast<int>(int64_t{PPEconomyData::getGemsAmount()} + amount);
    if (PlayerPrefsManager* manager = PlayerPrefsManager::Instance())
        manager->updateGemsBalance(balance);
    else
        PPEconomyData::setGemsAmount(balance);  // quitting: keep the gems, no save can go out anyway
    if (onGemsAmountUpdated.HasHandlers()) onGemsAmountUpdated.Raise();
}

void CurrencySystem::spendGems(int amount) {
    if (Refused("spend", amount)) return;
    SoundPlayer::PlaySoundFx("CoinsPopButton", 1.0f);
    PPEconomyData::setGemsAmount(std::max<int64_t>(int64_t{PPEconomyData::getGemsAmount()} - amount, 0));
    if (onGemsAmountUpdated.HasHandlers()) onGemsAmountUpdated.Raise();
}

}  // namespace Vorrendal
