#pragma once
// Writes that the server must hear of. For now a save request is only counted; the batched
// server save arrives with the server link.

#include "game/frame/Singleton.h"

namespace Vorrendal {

class PlayerPrefsManager : public Singleton<PlayerPrefsManager> {
public:
    // Queues the whole save for the server.
    void saveData();
    // Stores the gem balance and queues the save.
    void updateGemsBalance(int amount);

    int saveRequestCount() const { return saveRequests_; }

private:
    int saveRequests_ = 0;
};

}  // namespace Vorrendal
