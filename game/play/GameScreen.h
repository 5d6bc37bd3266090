#pragma once
// The level screen. For now: the view size the board's visibility test reads, the input lock,
// the landing's nudges, the charge orb and the bird parents, and a record of the end-of-level
// steps the turn asks for, so tests can follow them.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace Vorrendal {

class Bubble;

class GameScreen : public engine::Component {
public:
    // Half the view height that shows the level's width on a 9:16 screen; set when a level loads.
    static inline float baseOrthographicSize = 0;

    bool inputLocked = false;
    bool chargedShotActive = false;
    engine::Ref<engine::GameObject> GOChargedShot;
    engine::Ref<engine::GameObject> GOBirdMother;
    engine::Ref<engine::GameObject> GOBirdFather;

    void LockInput() { inputLocked = true; }
    void UnlockInput();
    // Nudges the bubbles of `row` next to the shot away from it.
    void MoveNeighbours(Bubble* shot, int row, float strength);
    engine::Sequence ShakeBubble(Bubble* bubble, engine::Vec3 direction, float strength);

    void OpenLevelCompletedAnimation() { ++levelCompletedAnimations; }
    engine::Routine OpenWinPopupAsync();
    engine::Routine ContinuePopupAsync();
    void OnGameContinued() { ++gameContinued; }
    void OnGameRestarted() { ++gameRestarted; }
    // Builds the level again; the screen calls the turn resolver's SetGameInfo through `rebuild`.
    void InitializeLevel();

    // What the turn asked for.
    int unlockInputCalls = 0;
    int moveNeighboursCalls = 0;
    int levelCompletedAnimations = 0;
    int winPopups = 0;
    int continuePopups = 0;
    int gameContinued = 0;
    int gameRestarted = 0;
    int levelsInitialized = 0;
    std::function<void()> rebuild;
};

}  // namespace Vorrendal
