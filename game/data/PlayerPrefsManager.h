#pragma once
// Writes of stored progress that the server must hear of. Every such write asks for a server
// save; the requests of one second become one save, which the server link builds from the store
// and sends at the window's end (or at once when the game quits inside the window). Also the
// local list of life requests asked of friends.

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/data/IGBBubbleType.h"
#include "game/data/PGBType.h"
#include "game/frame/Singleton.h"

namespace Vorrendal {

class PlayerPrefsManager : public Singleton<PlayerPrefsManager> {
public:
    static constexpr const char* kTemplatePath = "Services/PlayerPrefsManager";
    static constexpr float kSaveWindowSeconds = 1.0f;
    static constexpr const char* kLifeRequestsKey = "fb_life_requests";

    void saveLevelStars(int level, int stars);
    // The caller decides whether the score is a new best.
    void saveLevelScore(int level, int score);
    void updateGoldCoins(int coins);
    void updateAdCoins(int coins);
    void updateGemsBalance(int amount);
    // Dropped by the store while unlimited lives run; the save is asked for either way.
    void updateLifeCount(int lives);
    void updateIGBCount(IGBBubbleType type, int count);  // a negative count is dropped
    void updatePGBCount(PGBType type, int count);
    // A life a friend sent: one more while fewer than 5 are stored (a fixed 5, not the configured
    // maximum). Asks for no save.
    void addLife();
    // The lives timer rewrites this every second, so it asks for no save.
    void updateNextLifeTime(const std::string& timeToNextLife);
    // The last played level and the stars of levels 1 to 30.
    void resetProgress();

    // Opens the one-second window unless one is open: the window is fixed from its first
    // request, so later writes ride along with it.
    void saveData();

    // A request for a life asked of that friend, kept for 24 hours.
    void saveLifeRequest(const std::string& fbID);
    // The friends of the requests still running; the expired ones are dropped from the list.
    std::vector<std::string> getLifeRequests();

    bool isSavePending() const { return saveRoutineHandle.IsRunning(); }
    // Every saveData call so far.
    int saveRequestCount() const { return saveRequests_; }

protected:
    void OnApplicationQuit() override;

private:
    static engine::Routine queueSaveData(PlayerPrefsManager* self);
    void SendSave();

    engine::RoutineHandle saveRoutineHandle;
    int saveRequests_ = 0;
};

}  // namespace Vorrendal
