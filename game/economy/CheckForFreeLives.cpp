#include "game/economy/CheckForFreeLives.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/BinaryDateTime.h"
#include "game/data/PPConstants.h"
#include "game/data/PPLivesData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/data/PrefsAccess.h"
#include "game/economy/CurrencySystem.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"
#include "game/play/GameScreen.h"

namespace Vorrendal {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr float kUnlimitedRefreshSeconds = 1.0f;
// An active object of this name means a level is being played.
constexpr const char* kLevelScreenName = "GameScreen";

int Lives() { return PPLivesData::getLivesCount(); }

}  // namespace

const GameConfiguration& CheckForFreeLives::Config() const {
    if (GameConfig) return *GameConfig;
    if (!ConfigurationHelper::IsShuttingDown())
        if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) return *helper->gameConfiguration;
    return GameConfiguration::Shipped();
}

int CheckForFreeLives::SecondsPerLife() const { return std::max(1, Config().TimeToNextLife); }

void CheckForFreeLives::OnCreated() {
    if (!prefs::Store().HasKey(PPConstants::livesCount)) PPLivesData::setLivesCount(Config().MaxLives);
    CheckLives();
}

void CheckForFreeLives::OnStarted() { StartUnlimitedRefresh(); }

void CheckForFreeLives::OnActivated() {
    // Deactivation stops routines; the refresh lasts as long as the component.
    if (HasStarted()) StartUnlimitedRefresh();
}

void CheckForFreeLives::StartUnlimitedRefresh() {
    if (!unlimitedRefresh_.IsRunning()) unlimitedRefresh_ = StartRoutine(RefreshUnlimitedTimer(this));
}

engine::Routine CheckForFreeLives::RefreshUnlimitedTimer(CheckForFreeLives* self) {
    for (;;) {
        self->UpdateUnlimitedTimer();
        co_await engine::Seconds(kUnlimitedRefreshSeconds);
    }
}

void CheckForFreeLives::UpdateUnlimitedTimer() {
    if (!isUnlimitedLifeTimerRunning) return;
    // The top bar that shows the minutes left is not part of the game yet; only the end is kept.
    if (PPLivesData::remainingTime() < 1) isUnlimitedLifeTimerRunning = false;
}

void CheckForFreeLives::CheckLives() {
    isRunningCountdown = false;
    const int lives = Lives();
    const int maxLives = Config().MaxLives;
    if (lives >= maxLives) {
        onCountdownFinished.Raise(lives);
        return;
    }
    const int perLife = SecondsPerLife();
    if (!prefs::Store().HasKey(PPConstants::nextLifeTime)) {
        // Below the cap with no life on its way (a store started while the configuration gave no
        // lives): without a countdown the lives would never come back.
        engine::Log::Warning("CheckForFreeLives: " + std::to_string(lives) + " of " + std::to_string(maxLives) +
                             " lives and no next life on its way; starting a countdown");
        StartCountdown(perLife);
        return;
    }
    const std::string text = PPLivesData::getNextLifeTime();
    const std::optional<engine::BinaryDateTime> stored = engine::BinaryDateTime::Parse(text);
    if (!stored) {
        // Only this timer writes the moment, so a text that does not read is damage. Starting a
        // full interval gives nothing away and never leaves the player without a way back.
        engine::Log::Warning("CheckForFreeLives: stored next life time " + engine::PrefsStore::Printable(text) +
                             " is not a date-time; starting a new countdown");
        StartCountdown(perLife);
        return;
    }
    const int64_t aheadTicks = stored->UtcTicks() - engine::BinaryDateTime::NowLocal().UtcTicks();
    if (aheadTicks > 0) {
        int64_t seconds = aheadTicks / kTicksPerSecond;
        if (seconds > perLife) {
            // Never written more than one interval ahead: the clock was moved back. Waiting for it
            // to catch up could take days.
            engine::Log::Info("CheckForFreeLives: next life was more than one interval ahead; the clock moved back");
            seconds = perLife;
        }
        StartCountdown(static_cast<int>(seconds));
        return;
    }
    // The life due at the stored moment came, and one more for every full interval since.
    const int64_t elapsed = -aheadTicks / kTicksPerSecond;
    const int64_t earned = static_cast<int64_t>(lives) + elapsed / perLife + 1;
    const int count = static_cast<int>(std::min<int64_t>(earned, maxLives));
    Vorrendal::LivesSystem::StoreLives(count);
    if (earned < maxLives)
        StartCountdown(static_cast<int>(perLife - elapsed % perLife));
    else
        onCountdownFinished.Raise(count);
}

void CheckForFreeLives::AddLife() {
    LivesSystem->AddLife(Config());
    if (Lives() < Config().MaxLives) {
        if (!isRunningCountdown) StartCountdown(SecondsPerLife());
    } else {
        StopCountdown();
    }
}

void CheckForFreeLives::RemoveLife() {
    LivesSystem->RemoveLife(Config());
    if (Lives() < Config().MaxLives && !isRunningCountdown) StartCountdown(SecondsPerLife());
}

void CheckForFreeLives::RefillLives() {
    LivesSystem->Refill(Config());
    ConfigurationHelper::SharedWallet().spendGems(Config().LivesRefillCost);
    StopCountdown();
}

void CheckForFreeLives::StartCountdown(int seconds) {
    SetTimeToNextLife(seconds);
    timeSpan = Duration(seconds);
    isRunningCountdown = true;
    onCountdownUpdated.Raise(timeSpan, Lives());
}

void CheckForFreeLives::StopCountdown() {
    isRunningCountdown = false;
    onCountdownFinished.Raise(Lives());
}

void CheckForFreeLives::SetTimeToNextLife(int seconds) {
    const engine::BinaryDateTime now = engine::BinaryDateTime::NowLocal();
    const std::optional<engine::BinaryDateTime> next = engine::BinaryDateTime::FromTicks(
        now.UtcTicks() + static_cast<int64_t>(seconds) * kTicksPerSecond, engine::DateTimeKind::Local);
    const std::string text = (next ? *next : now).ToText();
    if (PlayerPrefsManager* manager = PlayerPrefsManager::IsShuttingDown() ? nullptr : PlayerPrefsManager::Instance())
        manager->updateNextLifeTime(text);
    else
        PPLivesData::setNextLifeTime(text);
}

void CheckForFreeLives::checkLifeFull() {
    const int lives = Lives();
    if (lives < Config().MaxLives) return;
    isRunningCountdown = false;
    onCountdownFinished.Raise(lives);
}

CheckForFreeLives::Subscription CheckForFreeLives::Subscribe(std::function<void(Duration, int)> update,
                                                             std::function<void(int)> finish) {
    Subscription subscription;
    if (update) subscription.update = onCountdownUpdated.Add(std::move(update));
    if (finish) subscription.finish = onCountdownFinished.Add(std::move(finish));
    const int lives = Lives();
    if (lives < Config().MaxLives)
        onCountdownUpdated.Raise(timeSpan, lives);
    else
        onCountdownFinished.Raise(lives);
    return subscription;
}

void CheckForFreeLives::Unsubscribe(const Subscription& subscription) {
    if (subscription.update) onCountdownUpdated.Remove(subscription.update);
    if (subscription.finish) onCountdownFinished.Remove(subscription.finish);
}

void CheckForFreeLives::Update() {
    if (!isRunningCountdown) return;
    accTime += engine::Time::DeltaTime();
    if (accTime < 1.0f) return;
    accTime = 0;  // the excess is dropped: ticks are at least a second apart
    timeSpan -= Duration(1);
    SetTimeToNextLife(static_cast<int>(timeSpan.count()));
    onCountdownUpdated.Raise(timeSpan, Lives());
    if (timeSpan.count() <= 0) {
        StopCountdown();
        AddLife();
    }
}

void CheckForFreeLives::OnApplicationPause(bool paused) {
    if (!paused) CheckLives();
}

void CheckForFreeLives::OnApplicationQuit() {
    // Leaving the game in the middle of a level counts as giving it up, unless the level was won
    // or its give-up already took a life.
    engine::GameObject* level = engine::World::Current().Find(kLevelScreenName);
    if (!level) return;
    if (const GameScreen* screen = level->GetComponent<GameScreen>(); screen && !screen->AttemptAtStake()) return;
    RemoveLife();
}

std::string CheckForFreeLives::MinutesSecondsText(Duration remaining) {
    const int64_t total = std::max<int64_t>(remaining.count(), 0);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>((total / 60) % 60), static_cast<int>(total % 60));
    return text;
}

}  // namespace Vorrendal
