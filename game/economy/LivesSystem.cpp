/*
 * Does the arithmetic on the stored life count and keeps no copy of its own: each change reads the
 * count afresh, bounds the result and hands it to StoreLives, the one place that writes it.
 */
#include "game/economy/LivesSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/json/NumberRule.h"

#include "game/data/PPLivesData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/frame/GameConfiguration.h"

namespace Vorrendal {

LivesSystem& LivesSystem::Shared() {
    static LivesSystem shared;
    return shared;
}

// The sum is made in 64 bits so a count at the int limit cannot overflow before the cap applies.
// With MaxLives 5, 4 becomes 5 and 5 stays 5.
void LivesSystem::AddLife(const GameConfiguration& config) {
    StoreLives(std::min<int64_t>(int64_t{PPLivesData::getLivesCount()} + 1, config.MaxLives));
}

void LivesSystem::RemoveLife(const GameConfiguration&) {
    if (PPLivesData::isUnlimitedLifeActive()) return;
    StoreLives(std::max<int64_t>(int64_t{PPLivesData::getLivesCount()} - 1, 0));
}

void LivesSystem::Refill(const GameConfiguration& config) { StoreLives(config.MaxLives); }

void LivesSystem::RefillRewardedAd() {
    StoreLives(engine::SaturatingCast<int>(int64_t{PPLivesData::getLivesCount()} + 1));
}

void LivesSystem::StoreLives(int lives) {
    // The shutdown test comes first, so Instance() is not called while the game quits.
    if (PlayerPrefsManager* manager = PlayerPrefsManager::IsShuttingDown() ? nullptr : PlayerPrefsManager::Instance())
        manager->updateLifeCount(lives);
    else
        PPLivesData::setLivesCount(lives);  // quitting: keep the count, no save can go out anyway
}

}  // namespace Vorrendal
