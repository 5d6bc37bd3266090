#pragma once
// The lives timer of the map and level scenes: lives come back one at a time on the wall clock,
// up to the configured maximum, also while the game is closed (the stored next-life moment is
// read back on start and on resume). A countdown tick comes once at least a second of frame time
// has gathered; the stored moment follows every tick.

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Notice.h"
#include "engine/core/Routine.h"
#include "game/economy/LivesSystem.h"

namespace Vorrendal {

struct GameConfiguration;

class CheckForFreeLives : public engine::Component {
public:
    using Duration = std::chrono::seconds;

    // Null: the record of ConfigurationHelper.
    const GameConfiguration* GameConfig = nullptr;
    Vorrendal::LivesSystem* LivesSystem = &Vorrendal::LivesSystem::Shared();
    engine::Notice<Duration, int> onCountdownUpdated;  // remaining time, lives
    engine::Notice<int> onCountdownFinished;           // lives
    bool isRunningCountdown = false;
    // Set by the top bar while it shows unlimited lives.
    bool isUnlimitedLifeTimerRunning = false;
    float accTime = 0;
    Duration timeSpan{0};

    void AddLife();
    // One life for a give-up; a countdown starts when none runs.
    void RemoveLife();
    // The caller checks the gem balance first.
    void RefillLives();
    // Recomputes the count from the stored next-life moment.
    void CheckLives();
    void StartCountdown(int seconds);
    void StopCountdown();
    // Stores now + seconds as the next-life moment (no server save).
    void SetTimeToNextLife(int seconds);
    void checkLifeFull();
    void UpdateUnlimitedTimer();

    struct Subscription {
        engine::NoticeToken update = 0;
        engine::NoticeToken finish = 0;
    };
    // Adds both handlers and tells every listener the present state at once.
    Subscription Subscribe(std::function<void(Duration, int)> update, std::function<void(int)> finish);
    void Unsubscribe(const Subscription& subscription);

    const GameConfiguration& Config() const;
    // The minutes and seconds parts of a countdown, as the lives displays show it ("01:40" for
    // 1 h 1 min 40 s); 00:00 once over.
    static std::string MinutesSecondsText(Duration remaining);

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnStarted() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static engine::Routine RefreshUnlimitedTimer(CheckForFreeLives* self);
    // Seconds per life, at least one.
    int SecondsPerLife() const;
    void StartUnlimitedRefresh();

    engine::RoutineHandle unlimitedRefresh_;
};

}  // namespace Vorrendal
