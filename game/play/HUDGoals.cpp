#include "game/play/HUDGoals.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/play/Bird.h"

namespace Vorrendal {

void HUDGoals::setGoal(LevelObjectiveType type) {
    currentObjectiveType = type;
    switch (type) {
    case LevelObjectiveType::BirdEscape: imgObjective = imgBird; break;
    case LevelObjectiveType::CollectObjects: imgObjective = imgCollectible; break;
    default: imgObjective = imgClearBubbles; break;
    }
}

int32_t HUDGoals::getObjectiveCount(const GoalCounts::Tiles& tiles, const engine::GameObject* bird) const {
    switch (currentObjectiveType) {
    case LevelObjectiveType::ClearAllBubbles:
    case LevelObjectiveType::Timer: return GoalCounts::Occupied(tiles);
    case LevelObjectiveType::CollectObjects: return GoalCounts::Collectables(tiles);
    case LevelObjectiveType::BirdEscape: {
        const Bird* b = bird ? bird->GetComponent<Bird>() : nullptr;
        return b ? b->row : 0;
    }
    }
    return 0;
}

void HUDGoals::updateObjectiveCount(const GoalCounts::Tiles& tiles, const engine::GameObject* bird) {
    txtObjectiveCount = std::to_string(getObjectiveCount(tiles, bird));
}

}  // namespace Vorrendal
