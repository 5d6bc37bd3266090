#include "game/play/GameScroll.h"

#include "game/play/GameScreen.h"

namespace Vorrendal {

void GameScroll::PerformScroll() {
    ++performScrollCalls;
    if (!isBirdLevel) return;
    if (GameScreen* screen = gameScreen.Get()) screen->UnlockInput();
}

engine::Routine GameScroll::UpdateScroll(std::function<void(bool)> callback, bool /*birdMoved*/) {
    ++updateScrollCalls;
    bool scrolled = false;
    if (!scriptedScrolls.empty()) {
        scrolled = scriptedScrolls.front();
        scriptedScrolls.pop_front();
    }
    if (callback) callback(scrolled);
    co_return;
}

engine::Routine GameScroll::timerLevelContinued() {
    ++timerLevelContinuedCalls;
    co_return;
}

}  // namespace Vorrendal
