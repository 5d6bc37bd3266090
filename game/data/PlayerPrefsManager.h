#pragma once
// Writes of stored progress that the server must hear of. Every write asks for a server save;
// the requests of one second become one save, recorded at the window's end (or when the game
// quits inside the window) until the server link sends it.

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/frame/Singleton.h"
#include "game/play/PGBType.h"

namespace Vorrendal {

class PlayerPrefsManager : public Singleton<PlayerPrefsManager> {
public:
    static constexpr float kSaveWindowSeconds = 1.0f;

    // One save that left the window: when it did (game time) and how many requests it carries.
    struct RecordedSave {
        double gameTime = 0;
        int requests = 0;
    };

    void saveLevelStars(int level, int stars);
    // The caller decides whether the score is a new best.
    void saveLevelScore(int level, int score);
    void updateGemsBalance(int amount);
    // Dropped by the store while unlimited lives run; the save is asked for either way.
    void updateLifeCount(int lives);
    void updatePGBCount(PGBType type, int count);
    // The lives timer rewrites this every second, so it asks for no save.
    void updateNextLifeTime(const std::string& timeToNextLife);

    // Opens the one-second window unless one is open: the window is fixed from its first
    // request, so later writes ride along with it.
    void saveData();

    bool isSavePending() const { return saveRoutineHandle.IsRunning(); }
    // Every saveData call so far.
    int saveRequestCount() const { return saveRequests_; }
    const std::vector<RecordedSave>& recordedSaves() const { return recordedSaves_; }

protected:
    void OnApplicationQuit() override;

private:
    static engine::Routine queueSaveData(PlayerPrefsManager* self);
    void RecordSave();

    engine::RoutineHandle saveRoutineHandle;
    int saveRequests_ = 0;
    int requestsInWindow_ = 0;
    std::vector<RecordedSave> recordedSaves_;
};

}  // namespace Vorrendal
