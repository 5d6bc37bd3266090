/*
 * Leads an object back to the pool recorded on its tag and reads its use counter.
 */
#include "game/board/PooledObject.h"

#include "engine/core/GameObject.h"
#include "game/board/ObjectPool.h"

namespace Vorrendal {

bool PooledObject::ReturnToPool(engine::GameObject* object) {
    if (!object) return false;
    auto* pooled = object->GetComponent<PooledObject>();
    if (!pooled || !pooled->Pool) return false;
    pooled->Pool->TakeBack(object, pooled);
    return true;
}

uint32_t PooledObject::UseOf(const engine::GameObject* object) {
    const PooledObject* pooled = object ? object->GetComponent<PooledObject>() : nullptr;
    // A pooled object not yet returned also reads 0, as its counter starts there.
    return pooled ? pooled->use_ : 0;
}

}  // namespace Vorrendal
