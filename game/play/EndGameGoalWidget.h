#pragma once
// A goal at the end of a level: the goal widget's picture with a tick or a cross.

#include "engine/core/Component.h"
#include "game/play/LevelGoalWidget.h"

namespace Vorrendal {

class EndGameGoalWidget : public engine::Component {
public:
    GoalImage Image;
    GoalImage TickImage;
    GoalImage CrossImage;

    // Shows the goal widget's picture, ticked or crossed.
    void Initialize(bool completed, const LevelGoalWidget& widget);
};

}  // namespace Vorrendal
