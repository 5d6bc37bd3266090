#include "game/play/ScoreText.h"

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/board/PooledObject.h"

namespace Vorrendal {

void ScoreText::Initialize(int score, bool fall, float delay) {
    shownScore = score;
    shownForFall = fall;
    shownDelay = delay;
    StartRoutine(ReturnAfter(delay + (fall ? kFallShowSeconds : kShowSeconds)));
}

engine::Routine ScoreText::ReturnAfter(float seconds) {
    co_await engine::Seconds(seconds);
    PooledObject::ReturnToPool(GetGameObject());
}

ENGINE_REGISTER_TEMPLATE(ScoreText::kTemplatePath, [] {
    engine::GameObject* object = engine::World::Current().CreateObject("ScoreText");
    object->AddComponent<ScoreText>();
    return object;
});

}  // namespace Vorrendal
