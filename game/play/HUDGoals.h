#pragma once
// The HUD's objective display: an icon for the level's mode and a counter of what is left, drawn
// in the top bar beside the score.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/play/GoalCounts.h"
#include "game/play/LevelGoal.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class HUDGoals : public engine::Component {
public:
    LevelObjectiveType currentObjectiveType = LevelObjectiveType::ClearAllBubbles;
    // Set in the scene: the mode icons (sprite names), the image that shows one of them and the
    // counter's label.
    std::string imgClearBubbles;
    std::string imgCollectible;
    std::string imgBird;
    engine::Ref<engine::ui::Image> imgObjective;
    engine::Ref<engine::ui::Text> txtObjectiveCount;

    // Once per attempt, with the first goal's kind.
    void setGoal(LevelObjectiveType type);
    // What is left by the mode: every bubble on clear and timer levels (not only the colour ones
    // the goal counts), collectables, or the bird's row (0 without a bird).
    int32_t getObjectiveCount(const GoalCounts::Tiles& tiles, const engine::GameObject* bird) const;
    void updateObjectiveCount(const GoalCounts::Tiles& tiles, const engine::GameObject* bird);
};

}  // namespace Vorrendal
