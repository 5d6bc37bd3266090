/*
 * Builds one counting widget for each collect goal of a level and keeps references to what it
 * made. Initialize fills the goalWidgets list that Reset later walks to destroy the objects, so a
 * Reset belongs between two levels.
 */
#include "game/play/LevelGoalsWidget.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/play/LevelGoal.h"
#include "game/play/LevelGoalWidget.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Goals: ");

}  // namespace

void LevelGoalsWidget::Initialize(const std::vector<std::shared_ptr<LevelGoal>>& goals,
                                  const std::vector<BubblePool*>& /*pools*/) {
    goalWidgets.clear();
    goalWidgets.reserve(goals.size());
    for (const std::shared_ptr<LevelGoal>& goal : goals) {
        // The cast gives null for a null goal as well as for another kind of goal, so both are
        // skipped here.
        const auto* collect = dynamic_cast<const CollectCollectablesGoal*>(goal.get());
        if (!collect) continue;
        engine::GameObject* made = CollectCollectablesGoalPrefab.Instantiate(GetGameObject());
        if (!made) continue;  // the template logged why
        if (auto* widget = made->GetComponentInChildren<LevelGoalWidget>(true)) {
            // A negative value turns into a huge index here, so the one upper bound check covers
            // both ends.
            const auto index = static_cast<size_t>(collect->collectibleType);
            if (index < CollectableSprites.size())
                widget->Image.sprite = CollectableSprites[index];
            else
                kLog.Error("no collectable sprite for " + std::string(ToString(collect->collectibleType)));
            widget->Text = std::to_string(collect->Amount);
        } else {
            kLog.Error("the collect goal template has no goal widget");
        }
        // Kept even when the widget component is missing, so that Reset destroys that object too.
        goalWidgets.emplace_back(made);
    }
}

void LevelGoalsWidget::Reset() {
    for (const engine::Ref<engine::GameObject>& widget : goalWidgets)
        if (engine::GameObject* object = widget.Get()) engine::World::Current().Destroy(object);
    goalWidgets.clear();
}

}  // namespace Vorrendal
