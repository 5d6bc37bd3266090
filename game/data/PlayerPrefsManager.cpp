#include "game/data/PlayerPrefsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"

namespace Vorrendal {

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

void PlayerPrefsManager::updateGemsBalance(int amount) {
    engine::Log::Info("Saving gems");
    PPEconomyData::setGemsAmount(amount);
    saveData();
}

void PlayerPrefsManager::updateLifeCount(int lives) {
    PPLivesData::setLivesCount(lives);
    saveData();
}

void PlayerPrefsManager::updatePGBCount(PGBType type, int count) {
    engine::Log::Info("Saving PGB");
    PPBoosterData::setPGBCount(type, count);
    saveData();
}

void PlayerPrefsManager::updateNextLifeTime(const std::string& timeToNextLife) {
    PPLivesData::setNextLifeTime(timeToNextLife);
}

void PlayerPrefsManager::saveData() {
    ++saveRequests_;
    ++requestsInWindow_;
    if (saveRoutineHandle.IsRunning()) return;
    saveRoutineHandle = StartRoutine(queueSaveData(this));
    // Refused while the service object is inactive: keep the request for the next window.
}

engine::Routine PlayerPrefsManager::queueSaveData(PlayerPrefsManager* self) {
    co_await engine::Seconds(kSaveWindowSeconds);
    self->RecordSave();
}

void PlayerPrefsManager::OnApplicationQuit() {
    // The window's routine dies with the world: a save still waiting in it goes out now.
    if (saveRoutineHandle.IsRunning()) {
        saveRoutineHandle.Stop();
        RecordSave();
    }
    Singleton::OnApplicationQuit();
}

void PlayerPrefsManager::RecordSave() {
    saveRoutineHandle = {};
    recordedSaves_.push_back(RecordedSave{engine::Time::GameTime(), requestsInWindow_});
    requestsInWindow_ = 0;
    engine::Log::Info("PlayerPrefsManager: save recorded");
}

}  // namespace Vorrendal
