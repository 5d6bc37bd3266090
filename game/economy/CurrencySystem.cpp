#include "game/economy/CurrencySystem.h"

#include <algorithm>

#include "game/data/PPEconomyData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

void CurrencySystem::addGems(int amount) {
    const int balance = PPEconomyData::getGemsAmount() + amount;
    if (PlayerPrefsManager* manager = PlayerPrefsManager::Instance())
        manager->updateGemsBalance(balance);
    else
        PPEconomyData::setGemsAmount(balance);  // quitting: keep the gems, no save can go out anyway
    if (onGemsAmountUpdated.HasHandlers()) onGemsAmountUpdated.Raise();
}

void CurrencySystem::spendGems(int amount) {
    SoundPlayer::PlaySoundFx("CoinsPopButton", 1.0f);
    PPEconomyData::setGemsAmount(std::max(PPEconomyData::getGemsAmount() - amount, 0));
    if (onGemsAmountUpdated.HasHandlers()) onGemsAmountUpdated.Raise();
}

}  // namespace Vorrendal
