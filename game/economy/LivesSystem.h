#pragma once
// The lives arithmetic shared by every lives timer. Each change goes through
// PlayerPrefsManager::updateLifeCount, so it is saved for the server too.

namespace Vorrendal {

struct GameConfiguration;

class LivesSystem {
public:
    // The one record the lives timers point at.
    static LivesSystem& Shared();

    void AddLife(const GameConfiguration& config);     // up to MaxLives
    void RemoveLife(const GameConfiguration& config);  // never below 0; not while unlimited lives run
    void Refill(const GameConfiguration& config);      // to MaxLives
    void RefillRewardedAd();                           // one more, past the maximum too

    // Writes a count through the save front (straight to the store while the game quits).
    static void StoreLives(int lives);
};

}  // namespace Vorrendal
