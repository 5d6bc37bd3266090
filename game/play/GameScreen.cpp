#include "game/play/GameScreen.h"

namespace Vorrendal {

void GameScreen::UnlockInput() {
    inputLocked = false;
    ++unlockInputCalls;
}

void GameScreen::MoveNeighbours(Bubble* /*shot*/, int /*row*/, float /*strength*/) { ++moveNeighboursCalls; }

engine::Sequence GameScreen::ShakeBubble(Bubble* /*bubble*/, engine::Vec3 /*direction*/, float /*strength*/) {
    return engine::Sequence::Create();
}

engine::Routine GameScreen::OpenWinPopupAsync() {
    ++winPopups;
    co_return;
}

engine::Routine GameScreen::ContinuePopupAsync() {
    ++continuePopups;
    co_return;
}

void GameScreen::InitializeLevel() {
    ++levelsInitialized;
    if (rebuild) rebuild();
}

}  // namespace Vorrendal
