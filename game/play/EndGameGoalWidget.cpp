/*
 * Copies a goal's picture and enables either the tick or the cross, never both.
 */
#include "game/play/EndGameGoalWidget.h"

namespace Vorrendal {

void EndGameGoalWidget::Initialize(bool completed, const LevelGoalWidget& widget) {
    Image.sprite = widget.Image.sprite;
    TickImage.enabled = completed;
    CrossImage.enabled = !completed;
}

}  // namespace Vorrendal
