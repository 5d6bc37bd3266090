#pragma once
// The score bar's holder. The least version records the totals it was told.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class ScoreWidget : public engine::Component {
public:
    void UpdateProgressBar(int score) { shownScores.push_back(score); }
    std::vector<int> shownScores;
};

class GameUi : public engine::Component {
public:
    engine::Ref<ScoreWidget> scoreWidget;
};

}  // namespace Vorrendal
