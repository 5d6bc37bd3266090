#pragma once
// The row of goal widgets: one counting widget per collect goal of the level, made from its
// template under this widget. It owns what it made.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace Vorrendal {

class BubblePool;
class LevelGoal;

class LevelGoalsWidget : public engine::Component {
public:
    // Set in the scene.
    engine::Template CollectBubblesGoalPrefab;
    engine::Template CollectCollectablesGoalPrefab;
    engine::Template CollectLeavesGoalPrefab;
    std::vector<std::string> BubbleSprites;       // by ColorBubbleType
    std::vector<std::string> CollectableSprites;  // by CollectableBubbleType
    std::string LeafSprite;

    std::vector<engine::Ref<engine::GameObject>> goalWidgets;

    // The pools are not read: only collect goals get a widget.
    void Initialize(const std::vector<std::shared_ptr<LevelGoal>>& goals, const std::vector<BubblePool*>& pools);
    // Destroys every widget it made.
    void Reset();
};

}  // namespace Vorrendal
