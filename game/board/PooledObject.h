#pragma once
// Added to every instance a pool makes, so any code holding the object can return it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class ObjectPool;

class PooledObject : public engine::Component {
public:
    engine::Ref<ObjectPool> Pool;

    // Returns the object to the pool it came from; false (nothing done) when it has none.
    static bool ReturnToPool(engine::GameObject* object);

private:
    friend class ObjectPool;
    bool idle_ = false;  // on its pool's stack
};

}  // namespace Vorrendal
