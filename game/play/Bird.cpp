/*
 * Moves the bird by taking rows off the front of scriptedRows, one for the starting place and one
 * for each later update. Both routines end by calling WriteRow and then the caller's callback, so
 * the callback runs after the row has been published. Scrolling only shifts the object and leaves
 * the row as it is.
 */
#include "game/play/Bird.h"

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"
#include "game/board/Level.h"
#include "game/board/LevelUtils.h"
#include "game/play/HUDGoals.h"

namespace Vorrendal {

void Bird::WriteRow() {
    GameLogic* logic = gameLogic.Get();
    if (!logic) return;
    if (logic->gameState) logic->gameState->birdRow = row;
    // The HUD counts the rows left after every move, not only at the end of the turn.
    if (HUDGoals* goals = logic->hudGoals.Get(); goals && logic->level)
        goals->updateObjectiveCount(logic->level->Tiles, GetGameObject());
}

engine::Routine Bird::setupInitialLocation(std::function<void()> done) {
    if (!scriptedRows.empty()) {
        row = scriptedRows.front();
        scriptedRows.pop_front();
    }
    // The row is already taken, but the game state and the HUD get it only after this wait.
    if (settleSeconds > 0) co_await engine::Seconds(settleSeconds);
    WriteRow();
    if (done) done();
}

engine::Routine Bird::updateLocation(std::function<void(bool)> moved) {
    bool didMove = false;
    if (!scriptedRows.empty()) {
        // Compared before the row is overwritten. A scripted row equal to the current one is used
        // up but is no move: from row 4, the script 4, 6 reports false, then true.
        didMove = scriptedRows.front() != row;
        row = scriptedRows.front();
        scriptedRows.pop_front();
    }
    // It lands on its cell's centre, so the scroller can follow it.
    if (GameLogic* logic = gameLogic.Get(); didMove && logic && logic->GOTopLine)
        GetGameObject()->SetPosition(
            LevelUtils::getGamePositionFromGridPosition(row, column, logic->layoutInfo, logic->GOTopLine.Get()));
    // Runs even when the bird stayed, so the HUD's count is refreshed on every call.
    WriteRow();
    if (moved) moved(didMove);
    co_return;
}

void Bird::updateForScroll(float distance, float /*duration*/) {
    ++scrollsFollowed;
    engine::GameObject* object = GetGameObject();
    const engine::Vec3 at = object->Position();
    object->SetPosition({at.x, at.y + distance, at.z});
}

ENGINE_REGISTER_TEMPLATE(Bird::kTemplatePath, [] {
    engine::GameObject* object = engine::World::Current().CreateObject("Bird");
    object->AddComponent<Bird>();
    return object;
});

}  // namespace Vorrendal
