#pragma once
// Added to every instance a pool makes, so any code holding the object can return it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class ObjectPool;

class PooledObject : public engine::Component {
public:
    engine::Ref<ObjectPool> Pool;

    // Returns the object to the pool it came from; false (nothing done) when it has none.
    static bool ReturnToPool(engine::GameObject* object);

    // Counts the object's returns to a pool, so each time it is handed out is told from the last.
    uint32_t Use() const { return use_; }
    // The use of any object; 0 for one that never came from a pool.
    static uint32_t UseOf(const engine::GameObject* object);

private:
    friend class ObjectPool;
    bool idle_ = false;  // on its pool's stack
    uint32_t use_ = 0;
};

}  // namespace Vorrendal
