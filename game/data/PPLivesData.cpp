/*
 * Stores the number of lives, the text of the next life's time and the end of an unlimited-lives
 * period. That end is an absolute time in Unix seconds on PPEconomyData's clock, so the period
 * runs out with no timer running. While it lasts, setLivesCount changes nothing.
 */
#include "game/data/PPLivesData.h"

#include "game/data/PPConstants.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PrefsAccess.h"
#include "game/frame/ConfigurationHelper.h"

namespace Vorrendal {

using prefs::Store;

namespace {
constexpr const char* kUnlimitedLifeEndTime = "unlimitedLifeEndTime";
}

int PPLivesData::getLivesCount() { return Store().GetInt(PPConstants::livesCount, ConfigurationHelper::MaxLivesOrDefault()); }

void PPLivesData::setLivesCount(int count) {
    // Gains are dropped as well as losses, so the count from before the period is still there
    // afterwards.
    if (isUnlimitedLifeActive()) return;
    Store().SetInt(PPConstants::livesCount, count);
}

std::string PPLivesData::getNextLifeTime() { return Store().GetString(PPConstants::nextLifeTime, kDefaultNextLifeTime); }

void PPLivesData::setNextLifeTime(const std::string& timeToNextLife) {
    Store().SetString(PPConstants::nextLifeTime, timeToNextLife);
}

// The end second still counts as active, with a remainingTime of 0.
bool PPLivesData::isUnlimitedLifeActive() { return getUnlimitedLifeEndTime() >= PPEconomyData::SecondsSinceEpoc(); }

void PPLivesData::AddOrSetUnlimitedLife(int duration) {
    int64_t total = duration;
    // A running period is extended: with 300 seconds left, adding 600 makes it end 900 seconds
    // from now.
    if (isUnlimitedLifeActive()) {
        const int64_t left = remainingTime();
        if (left > 0) total += left;
    }
    // Kept as 64-bit text, so the end passes 2038; older 32-bit texts read the same.
    prefs::SetStoredSeconds(kUnlimitedLifeEndTime, PPEconomyData::SecondsSinceEpoc() + total);
}

int64_t PPLivesData::remainingTime() { return getUnlimitedLifeEndTime() - PPEconomyData::SecondsSinceEpoc(); }

// Replaces a running period instead of adding to it; seconds count from now.
void PPLivesData::setUnlimitedLifeEndTime(int seconds) {
    prefs::SetStoredSeconds(kUnlimitedLifeEndTime, PPEconomyData::SecondsSinceEpoc() + seconds);
}

int64_t PPLivesData::getUnlimitedLifeEndTime() {
    return prefs::GetStoredSeconds(kUnlimitedLifeEndTime, "unlimited lives end");
}

}  // namespace Vorrendal
