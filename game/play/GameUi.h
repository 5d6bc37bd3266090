#pragma once
// The HUD's holder of the score widget.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/play/ScoreWidget.h"

namespace Vorrendal {

class GameUi : public engine::Component {
public:
    engine::Ref<Vorrendal::ScoreWidget> scoreWidget;

    void UpdateScore(int score) {
        if (Vorrendal::ScoreWidget* widget = scoreWidget.Get()) widget->UpdateProgressBar(score);
    }
};

}  // namespace Vorrendal
