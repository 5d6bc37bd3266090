#include "game/play/Bird.h"

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"

namespace Vorrendal {

void Bird::WriteRow() {
    if (GameLogic* logic = gameLogic.Get(); logic && logic->gameState) logic->gameState->birdRow = row;
}

engine::Routine Bird::setupInitialLocation(std::function<void()> done) {
    if (!scriptedRows.empty()) {
        row = scriptedRows.front();
        scriptedRows.pop_front();
    }
    if (settleSeconds > 0) co_await engine::Seconds(settleSeconds);
    WriteRow();
    if (done) done();
}

engine::Routine Bird::updateLocation(std::function<void(bool)> moved) {
    bool didMove = false;
    if (!scriptedRows.empty()) {
        didMove = scriptedRows.front() != row;
        row = scriptedRows.front();
        scriptedRows.pop_front();
    }
    WriteRow();
    if (moved) moved(didMove);
    co_return;
}

ENGINE_REGISTER_TEMPLATE(Bird::kTemplatePath, [] {
    engine::GameObject* object = engine::World::Current().CreateObject("Bird");
    object->AddComponent<Bird>();
    return object;
});

}  // namespace Vorrendal
