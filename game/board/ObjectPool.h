#pragma once
// One template's pool. Its idle instances are inactive children of the pool object; the one
// returned last is handed out first. Pools grow by one when asked while empty and never shrink.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace Vorrendal {

class PooledObject;

class ObjectPool : public engine::Component {
public:
    engine::Template Prefab;
    int InitialSize = 0;
    std::vector<engine::Ref<engine::GameObject>> instances;  // idle, last on top

    // Makes InitialSize instances and puts them away inactive.
    void Initialize();
    // A new instance under the pool, tagged with this pool. Its OnCreated and first OnActivated
    // have run when this returns, so it comes out active.
    engine::GameObject* CreateInstance();
    // An idle instance activated, or a new one; the caller places and parents it.
    engine::GameObject* GetObject();
    // Back under the pool (keeping its world placement), inactive and idle; twice does no harm.
    void ReturnObject(engine::GameObject* obj);
    // Under the pool again, still active.
    void resetParent(engine::GameObject* obj);
    // Returns every instance of this pool still active anywhere under the pool object.
    void Reset();

    int IdleCount() const { return static_cast<int>(instances.size()); }

private:
    friend class PooledObject;
    // ReturnObject with the object's PooledObject (or null) already at hand.
    void TakeBack(engine::GameObject* obj, PooledObject* pooled);
};

}  // namespace Vorrendal
