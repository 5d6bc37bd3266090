#pragma once
// The bird of a bird-escape level. The least version moves by script: each call of
// updateLocation takes the next scripted row (or stays), flies to that row's cell at once, and
// writes it to the game state and the HUD's counter.

#include <deque>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Vorrendal {

class GameLogic;

class Bird : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Play/Bird";

    engine::Ref<GameLogic> gameLogic;
    int row = 0;
    int column = 0;
    engine::Ref<engine::GameObject> birdFather;
    engine::Ref<engine::GameObject> birdMother;

    // Takes its first place, then runs `done`.
    engine::Routine setupInitialLocation(std::function<void()> done);
    // Reports through `moved` whether it moved.
    engine::Routine updateLocation(std::function<void(bool)> moved);
    void playCelebrationAnimation() { ++celebrations; }
    // See-through while the aim's ghost sits in its cell.
    void SetTransparent(bool on) { transparent = on; }
    bool transparent = false;
    // Follows a grid move by `distance`; this one moves at once.
    void updateForScroll(float distance, float duration);

    // Set when the board must be parked after the bird's scroll.
    bool fixBubblePosition = false;

    // Rows it moves to, one per call; an empty script means it stays.
    std::deque<int> scriptedRows;
    float settleSeconds = 0.1f;  // one cell's flight
    int celebrations = 0;
    int scrollsFollowed = 0;

private:
    void WriteRow();
};

}  // namespace Vorrendal
