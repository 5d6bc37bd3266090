#include "game/play/LevelObjectivePopup.h"

#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "game/board/LevelInfo.h"
#include "game/play/AnimationConstants.h"
#include "game/play/LevelGoal.h"

namespace Vorrendal {

LevelObjectivePopup::LevelObjectivePopup() { closeAfterSeconds = AnimationConstants::popupDurationLevelObjective; }

void LevelObjectivePopup::SetGoals(const std::shared_ptr<LevelInfo>& levelInfo) {
    const LevelGoal* goal = levelInfo && !levelInfo->Goals.empty() ? levelInfo->Goals[0].get() : nullptr;
    const LevelObjectiveType type = goal ? goal->GetLevelType() : LevelObjectiveType::ClearAllBubbles;
    switch (type) {
    case LevelObjectiveType::ClearAllBubbles: caption_ = "Clear all the bubbles!"; break;
    case LevelObjectiveType::Timer: caption_ = "Clear the bubbles before they reach the line!"; break;
    case LevelObjectiveType::CollectObjects: caption_ = "Collect every recipe!"; break;
    case LevelObjectiveType::BirdEscape: caption_ = "Free the bird!"; break;
    }
    if (engine::GameObject* label = GetGameObject()->Find("Panel/Caption"))
        if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetText(caption_);
}

ENGINE_REGISTER_TEMPLATE(LevelObjectivePopup::kTemplatePath, [] {
    engine::GameObject* root = TimedNotice::BuildPanel("LevelObjectivePopup", "");
    root->AddComponent<LevelObjectivePopup>();
    return root;
});

}  // namespace Vorrendal
