/*
 * Each activation starts a routine that waits for animationBlast's duration, then hands the object
 * back to its pool.
 */
#include "game/board/BlastEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/board/PooledObject.h"

namespace Vorrendal {

namespace {
engine::Routine ReturnAfter(BlastEffects* self, float seconds) {
    co_await engine::Seconds(seconds);
    engine::GameObject* object = self->GetGameObject();
    // An object the pool does not take is deactivated instead, so it still disappears.
    if (!PooledObject::ReturnToPool(object)) object->SetActive(false);
}
}  // namespace

void BlastEffects::OnActivated() { StartRoutine(ReturnAfter(this, animationBlast.duration)); }

}  // namespace Vorrendal
