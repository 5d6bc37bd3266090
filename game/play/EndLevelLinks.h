#pragma once
// What the end of a level asks of the services around the level scene: lives, the stored
// progress saves, analytics, the scoreboard, the forced interstitial and the rewarded video. The
// end popups and the level screen call these, so each service is reached in one place.

#include <functional>

#include "engine/core/Notice.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class GameLogic;

class EndLevelLinks {
public:
    EndLevelLinks() = delete;

    // One life for a give-up.
    static void RemoveLife();
    static int LivesCount();
    static void SaveLevelStars(int levelNumber, int stars);
    static void SaveLevelScore(int levelNumber, int score);
    // The stored best score of a level, 0 when none.
    static int StoredLevelScore(int levelNumber);
    static void TrackLevelUp(int bubblesLeft);
    static void TrackLevelFailed(int remainingBubbles);
    // The colour bubbles still on the board of the attempt.
    static int RemainingBubbles(const GameLogic* logic);
    // The old best score the scoreboard animates from.
    static void SetOldScore(int score);
    // Shows a forced interstitial when one is due, then runs `after` exactly once.
    static void DisplayInterstitial(std::function<void()> after);
    // Plays a rewarded video from `button`: `rewarded` for a video watched to its end, else `reset`.
    static void WatchAdThenReward(engine::GameObject* button, std::function<void()> rewarded,
                                  std::function<void()> reset);
    // The scoreboard under `board`: its entry for the level, then its climb, which ends in
    // ScoreBoardAnimComplete.
    static void LoadScoreboard(engine::GameObject* board, int levelNumber, bool animate);
    static void AnimateScoreboard(engine::GameObject* board);
    static engine::Notice<>& ScoreBoardAnimComplete();
};

}  // namespace Vorrendal
