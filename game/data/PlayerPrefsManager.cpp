#include "game/data/PlayerPrefsManager.h"

#include "engine/core/Log.h"
#include "game/data/PPEconomyData.h"

namespace Vorrendal {

void PlayerPrefsManager::saveData() { ++saveRequests_; }

void PlayerPrefsManager::updateGemsBalance(int amount) {
    engine::Log::Info("Saving gems");
    PPEconomyData::setGemsAmount(amount);
    saveData();
}

}  // namespace Vorrendal
