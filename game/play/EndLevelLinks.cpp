#include "game/play/EndLevelLinks.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/Sequence.h"
#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PlayerPrefsManager.h"

namespace Vorrendal {

namespace {

std::string ScoreKey(int levelNumber) {
    std::string key = "level_score_";
    key += std::to_string(levelNumber);
    return key;
}

// The scoreboard's climb before it reports its end.
constexpr float kScoreboardClimbSeconds = 0.2f;

}  // namespace

void EndLevelLinks::RemoveLife() {
    if (PPLivesData::isUnlimitedLifeActive()) return;
    PPLivesData::setLivesCount(std::max(PPLivesData::getLivesCount() - 1, 0));
}

int EndLevelLinks::LivesCount() { return PPLivesData::getLivesCount(); }

void EndLevelLinks::SaveLevelStars(int levelNumber, int stars) {
    PPLevelData::setLevelStars(levelNumber, stars);
    if (PlayerPrefsManager* manager = PlayerPrefsManager::Instance()) manager->saveData();
}

void EndLevelLinks::SaveLevelScore(int levelNumber, int score) {
    engine::PrefsStore::Current().SetInt(ScoreKey(levelNumber), score);
    if (PlayerPrefsManager* manager = PlayerPrefsManager::Instance()) manager->saveData();
}

int EndLevelLinks::StoredLevelScore(int levelNumber) {
    return engine::PrefsStore::Current().GetInt(ScoreKey(levelNumber), 0);
}

void EndLevelLinks::TrackLevelUp(int bubblesLeft) {
    std::string line = "Analytics: level_up bubbles_left=";
    line += std::to_string(bubblesLeft);
    engine::Log::Info(line);
}

void EndLevelLinks::TrackLevelFailed(int remainingBubbles) {
    std::string line = "Analytics: level_failed remaining_bubbles=";
    line += std::to_string(remainingBubbles);
    engine::Log::Info(line);
}

int EndLevelLinks::RemainingBubbles(const GameLogic* logic) {
    if (!logic || !logic->level) return 0;
    int count = 0;
    for (const auto& row : logic->level->Tiles)
        for (const auto& cell : row)
            if (const Bubble* bubble = cell.Get(); bubble && bubble->colorBubble()) ++count;
    return count;
}

void EndLevelLinks::SetOldScore(int) {}

void EndLevelLinks::DisplayInterstitial(std::function<void()> after) {
    if (after) after();
}

void EndLevelLinks::WatchAdThenReward(engine::GameObject*, std::function<void()>, std::function<void()> reset) {
    // No video can be shown here: it counts as one that failed to load.
    if (reset) reset();
}

void EndLevelLinks::LoadScoreboard(engine::GameObject*, int levelNumber, bool) {
    engine::Log::Info("Scoreboard: Load called");
    (void)levelNumber;
}

void EndLevelLinks::AnimateScoreboard(engine::GameObject* board) {
    engine::Sequence seq = engine::Sequence::Create();
    seq.AppendInterval(kScoreboardClimbSeconds);
    seq.AppendCallback([] { ScoreBoardAnimComplete().Raise(); });
    if (board) seq.SetLink(board);
}

engine::Notice<>& EndLevelLinks::ScoreBoardAnimComplete() {
    static engine::Notice<> notice;
    return notice;
}

}  // namespace Vorrendal
