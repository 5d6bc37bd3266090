#pragma once
// The board scroller. The least version: the grid container, the switches the turn reads, and
// scripted answers for the bird level's scroll.

#include <deque>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Vorrendal {

class GameScreen;

class GameScroll : public engine::Component {
public:
    engine::Ref<engine::GameObject> bubbleGrid;
    engine::Ref<GameScreen> gameScreen;
    bool isScrollDisabled = false;
    bool isTimerLevel = false;
    bool isBirdLevel = false;

    // The turn-end scroll; on bird levels it only unlocks input.
    void PerformScroll();
    // Answers through `callback` whether the board scrolled: the next scripted answer, else false.
    engine::Routine UpdateScroll(std::function<void(bool)> callback, bool birdMoved);
    engine::Routine timerLevelContinued();

    std::deque<bool> scriptedScrolls;
    int performScrollCalls = 0;
    int updateScrollCalls = 0;
    int timerLevelContinuedCalls = 0;
};

}  // namespace Vorrendal
