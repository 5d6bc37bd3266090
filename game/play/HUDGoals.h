#pragma once
// The HUD's objective display: an icon for the level's mode and a counter of what is left. It
// keeps what it shows in plain fields (sprite names, the counter's text) that the level screen's
// widgets bind.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/play/GoalCounts.h"
#include "game/play/LevelGoal.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class HUDGoals : public engine::Component {
public:
    LevelObjectiveType currentObjectiveType = LevelObjectiveType::ClearAllBubbles;
    // Set in the scene.
    std::string imgClearBubbles;
    std::string imgCollectible;
    std::string imgBird;
    // The sprite the objective image shows, and the counter's text.
    std::string imgObjective;
    std::string txtObjectiveCount;

    // Once per attempt, with the first goal's kind.
    void setGoal(LevelObjectiveType type);
    // What is left by the mode: every bubble on clear and timer levels (not only the colour ones
    // the goal counts), collectables, or the bird's row (0 without a bird).
    int32_t getObjectiveCount(const GoalCounts::Tiles& tiles, const engine::GameObject* bird) const;
    void updateObjectiveCount(const GoalCounts::Tiles& tiles, const engine::GameObject* bird);
};

}  // namespace Vorrendal
