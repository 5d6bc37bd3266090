#include "game/play/EndLevelLinks.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/economy/CheckForFreeLives.h"
#include "game/economy/LivesSystem.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"
#include "game/social/Analytics.h"
#include "game/social/ButtonWatchAd.h"
#include "game/social/ForceAdsHelper.h"
#include "game/social/Scoreboard/Scoreboard.h"
#include "game/social/Scoreboard/ScoreboardManager.h"

namespace Vorrendal {

namespace {

constexpr const char* kWatchAdName = "WatchAd";

const GameConfiguration& Config() {
    if (!ConfigurationHelper::IsShuttingDown())
        if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) return *helper->gameConfiguration;
    return GameConfiguration::Shipped();
}

// The video request of a popup's video button. It sits on a child of the button, so the button's
// own press stays with the popup, which decides whether a video is asked for at all.
ButtonWatchAd* WatchAdOf(engine::GameObject* button) {
    if (!button) return nullptr;
    engine::GameObject* holder = nullptr;
    for (engine::GameObject* child : button->Children())
        if (child && child->Name() == kWatchAdName) holder = child;
    if (!holder) holder = engine::World::Current().CreateObject(kWatchAdName, button);
    ButtonWatchAd* ad = holder->GetComponent<ButtonWatchAd>();
    if (!ad) {
        ad = holder->AddComponent<ButtonWatchAd>();
        ad->watchAdButton = button->GetComponent<AnimatedButton>();
    }
    return ad;
}

// The save service, or nothing once the game is quitting (a win kept at quit writes straight
// to the store, which stays open until the very end).
PlayerPrefsManager* SaveService() {
    return PlayerPrefsManager::IsShuttingDown() ? nullptr : PlayerPrefsManager::Instance();
}

}  // namespace

void EndLevelLinks::RemoveLife() {
    // The scene's lives timer also starts the countdown to the next life.
    if (CheckForFreeLives* timer = engine::World::Current().FindObjectOfType<CheckForFreeLives>()) {
        timer->RemoveLife();
        return;
    }
    LivesSystem::Shared().RemoveLife(Config());
}

int EndLevelLinks::LivesCount() { return PPLivesData::getLivesCount(); }

void EndLevelLinks::SaveLevelStars(int levelNumber, int stars) {
    if (PlayerPrefsManager* manager = SaveService()) {
        manager->saveLevelStars(levelNumber, stars);
        return;
    }
    // The same values as the service writes: the new stars still want their animation.
    PPLevelData::setLastLevelStarAnimationCompleted(false);
    PPLevelData::setLevelStars(levelNumber, stars);
}

void EndLevelLinks::SaveLevelScore(int levelNumber, int score) {
    if (PlayerPrefsManager* manager = SaveService())
        manager->saveLevelScore(levelNumber, score);
    else
        PPLevelData::SetHighScore(levelNumber, score);
}

int EndLevelLinks::StoredLevelScore(int levelNumber) { return PPLevelData::GetHighScore(levelNumber); }

void EndLevelLinks::TrackLevelUp(int bubblesLeft) { Analytics::trackLevelUp(bubblesLeft); }

void EndLevelLinks::TrackLevelFailed(int remainingBubbles) { Analytics::trackLevelFailed(remainingBubbles); }

int EndLevelLinks::RemainingBubbles(const GameLogic* logic) {
    if (!logic || !logic->level) return 0;
    int count = 0;
    for (const auto& row : logic->level->Tiles)
        for (const auto& cell : row)
            if (const Bubble* bubble = cell.Get(); bubble && bubble->colorBubble()) ++count;
    return count;
}

void EndLevelLinks::SetOldScore(int score) {
    if (ScoreboardManager* manager = ScoreboardManager::Instance()) manager->oldScore = score;
}

void EndLevelLinks::DisplayInterstitial(std::function<void()> after) {
    if (ForceAdsHelper* ads = ForceAdsHelper::Instance()) {
        ads->displayInterstitialAd(std::move(after));
        return;
    }
    // No ad service while the game quits: nothing is due.
    if (after) after();
}

void EndLevelLinks::WatchAdThenReward(engine::GameObject* button, std::function<void()> rewarded,
                                      std::function<void()> reset) {
    ButtonWatchAd* ad = WatchAdOf(button);
    if (!ad) {
        // Nothing to show the video from: it counts as one that failed to load.
        if (reset) reset();
        return;
    }
    ad->WatchAdThenReward(std::move(rewarded), std::move(reset));
}

void EndLevelLinks::LoadScoreboard(engine::GameObject* board, int levelNumber, bool animate) {
    if (Scoreboard* scoreboard = Scoreboard::AttachTo(board)) scoreboard->Load(levelNumber, animate);
}

void EndLevelLinks::AnimateScoreboard(engine::GameObject* board) {
    if (Scoreboard* scoreboard = Scoreboard::AttachTo(board)) {
        scoreboard->AnimateScoreBoardItemToPosition();
        return;
    }
    // The win popup waits for the climb's end even when its board is gone.
    ScoreBoardAnimComplete().Raise();
}

engine::Notice<>& EndLevelLinks::ScoreBoardAnimComplete() { return Scoreboard::ScoreBoardAnimCompleteEvent; }

}  // namespace Vorrendal
