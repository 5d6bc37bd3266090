#include "game/data/PlayerPrefsManager.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/json/Json.h"
#include "engine/platform/BinaryDateTime.h"
#include "engine/platform/DecimalText.h"
#include "engine/platform/WallClock.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPConstants.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PrefsAccess.h"
#include "game/net/ServerCommunicator.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("PlayerPrefsManager: ");

constexpr int kMostLivesFromFriends = 5;
constexpr int kResetLevels = 30;

// The stored list, or an empty one (with a warning) when the text is not a JSON list.
engine::Json StoredLifeRequests() {
    const std::string text = prefs::Store().GetString(PlayerPrefsManager::kLifeRequestsKey);
    if (text.empty()) return engine::Json::array();
    engine::ParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok() || !parsed.value->is_array()) {
        engine::Log::Warning("Stored life requests are not a list; reading them as none");
        return engine::Json::array();
    }
    return std::move(*parsed.value);
}

}  // namespace

void PlayerPrefsManager::saveLevelStars(int level, int stars) {
    engine::Log::Info("Saving stars");
    PPLevelData::setLastLevelStarAnimationCompleted(false);
    PPLevelData::setLevelStars(level, stars);
    saveData();
}

void PlayerPrefsManager::saveLevelScore(int level, int score) {
    engine::Log::Info("Saving scores");
    PPLevelData::SetHighScore(level, score);
    saveData();
}

void PlayerPrefsManager::updateGoldCoins(int coins) {
    engine::Log::Info("Saving coins");
    PPEconomyData::setGoldCoinsAmount(coins);
    saveData();
}

void PlayerPrefsManager::updateAdCoins(int coins) {
    engine::Log::Info("Saving coins");
    PPEconomyData::setAdCoinsAmount(coins);
    saveData();
}

void PlayerPrefsManager::updateGemsBalance(int amount) {
    engine::Log::Info("Saving gems");
    PPEconomyData::setGemsAmount(amount);
    saveData();
}

void PlayerPrefsManager::updateLifeCount(int lives) {
    PPLivesData::setLivesCount(lives);
    saveData();
}

void PlayerPrefsManager::updateIGBCount(IGBBubbleType type, int count) {
    PPBoosterData::setIGBCount(type, count);
    saveData();
}

void PlayerPrefsManager::updatePGBCount(PGBType type, int count) {
    engine::Log::Info("Saving PGB");
    PPBoosterData::setPGBCount(type, count);
    saveData();
}

void PlayerPrefsManager::addLife() {
    // More than 5 stored (bought, or the configured maximum) stays: a gift never takes lives away.
    const int lives = PPLivesData::getLivesCount();
    if (lives < kMostLivesFromFriends) PPLivesData::setLivesCount(lives + 1);
}

void PlayerPrefsManager::updateNextLifeTime(const std::string& timeToNextLife) {
    PPLivesData::setNextLifeTime(timeToNextLife);
}

void PlayerPrefsManager::resetProgress() {
    engine::Log::Info("Saving reset progress");
    PPLevelData::setLastPlayedLevel(0);
    for (int level = 1; level <= kResetLevels; ++level) prefs::Store().DeleteKey(prefs::Key(PPConstants::levelStars, level));
    saveData();
}

void PlayerPrefsManager::saveData() {
    ++saveRequests_;
    if (saveRoutineHandle.IsRunning()) return;
    saveRoutineHandle = StartRoutine(queueSaveData(this));
    // Refused while the service object is inactive: the next request opens the window.
}

engine::Routine PlayerPrefsManager::queueSaveData(PlayerPrefsManager* self) {
    co_await engine::Seconds(kSaveWindowSeconds);
    self->SendSave();
}

void PlayerPrefsManager::OnApplicationQuit() {
    // The window's routine dies with the world: a save still waiting in it goes out now, while
    // the services created after this one are still there to build and send it.
    if (saveRoutineHandle.IsRunning()) {
        saveRoutineHandle.Stop();
        SendSave();
    }
    Singleton::OnApplicationQuit();
}

void PlayerPrefsManager::SendSave() {
    // Cleared first: a write made while the save is built opens the next window.
    saveRoutineHandle = {};
    if (ServerCommunicator* link = ServerCommunicator::IsShuttingDown() ? nullptr : ServerCommunicator::Instance())
        link->saveDataOnServer();
    else
        kLog.Warning("the server link is gone; the save is dropped");
}

void PlayerPrefsManager::saveLifeRequest(const std::string& fbID) {
    using namespace std::chrono_literals;
    const auto expiry = engine::BinaryDateTime::FromTimePoint(engine::WallClock::NowUtc() + 24h, engine::DateTimeKind::Local);
    engine::Json requests = StoredLifeRequests();
    requests.push_back(engine::Json::object({{"fbID", fbID}, {"timestamp", expiry.ToText()}}));
    const std::string text = engine::Dump(requests);
    engine::Log::Info("Saving data " + text);
    prefs::Store().SetString(kLifeRequestsKey, text);
}

std::vector<std::string> PlayerPrefsManager::getLifeRequests() {
    const engine::Json requests = StoredLifeRequests();
    const int64_t now = engine::BinaryDateTime::NowUtc().UtcTicks();
    engine::Json kept = engine::Json::array();
    std::vector<std::string> friends;
    for (const engine::Json& request : requests) {
        // An element that does not read is dropped like an expired one. Moments compare in UTC.
        const engine::Json* id = engine::Find(request, "fbID");
        const engine::Json* stamp = engine::Find(request, "timestamp");
        if (!id || !id->is_string() || !stamp || !stamp->is_string()) continue;
        const auto expiry = engine::BinaryDateTime::Parse(stamp->get_ref<const std::string&>());
        if (!expiry || now >= expiry->UtcTicks()) continue;
        friends.push_back(id->get<std::string>());
        kept.push_back(request);
    }
    prefs::Store().SetString(kLifeRequestsKey, engine::Dump(kept));
    return friends;
}

ENGINE_REGISTER_TEMPLATE(PlayerPrefsManager::kTemplatePath, PlayerPrefsManager::BuildServiceObject);

}  // namespace Vorrendal
