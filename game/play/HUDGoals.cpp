/*
 * Shows the level's mode as an icon and counts down what is left of it. setGoal stores the mode,
 * and every later count is chosen by that stored value, so it has to run before the counter is
 * refreshed for a new level. The grid and the bird are passed in on each refresh; only the mode is
 * remembered.
 */
#include "game/play/HUDGoals.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/Bird.h"

namespace Vorrendal {

void HUDGoals::setGoal(LevelObjectiveType type) {
    currentObjectiveType = type;
    engine::ui::Image* image = imgObjective.Get();
    // The mode is already stored by now, so the counter works without an icon image.
    if (!image) return;
    switch (type) {
    case LevelObjectiveType::BirdEscape: image->SetSprite(imgBird); break;
    case LevelObjectiveType::CollectObjects: image->SetSprite(imgCollectible); break;
    default: image->SetSprite(imgClearBubbles); break;
    }
}

int32_t HUDGoals::getObjectiveCount(const GoalCounts::Tiles& tiles, const engine::GameObject* bird) const {
    switch (currentObjectiveType) {
    case LevelObjectiveType::ClearAllBubbles:
    case LevelObjectiveType::Timer: return GoalCounts::Occupied(tiles);
    case LevelObjectiveType::CollectObjects: return GoalCounts::Collectables(tiles);
    case LevelObjectiveType::BirdEscape: {
        const Bird* b = bird ? bird->GetComponent<Bird>() : nullptr;
        // Rows are numbered downwards, so a bird in row 5 shows 5.
        return b ? b->row : 0;
    }
    }
    return 0;
}

void HUDGoals::updateObjectiveCount(const GoalCounts::Tiles& tiles, const engine::GameObject* bird) {
    if (engine::ui::Text* text = txtObjectiveCount.Get())
        text->SetText(std::to_string(getObjectiveCount(tiles, bird)));
}

}  // namespace Vorrendal
