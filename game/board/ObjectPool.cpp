/*
 * Keeps a stack of idle instances per pool: taking one pops and activates it, and an empty stack
 * falls through to building a new one. Returns end in TakeBack, which parks the object under the
 * pool and pushes it. The idle flag on each tagged instance mirrors its place on that stack, so
 * both must change together.
 */
#include "game/board/ObjectPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/PooledObject.h"

namespace Vorrendal {

void ObjectPool::Initialize() {
    for (int i = 0; i < InitialSize; ++i) {
        engine::GameObject* obj = CreateInstance();
        // A failed creation ends the fill, since the same template would fail again for the
        // remaining instances.
        if (!obj) return;
        obj->SetActive(false);
        obj->GetComponent<PooledObject>()->idle_ = true;
        instances.emplace_back(obj);
    }
}

engine::GameObject* ObjectPool::CreateInstance() {
    if (!Prefab) {
        engine::Log::Error("Object pool '" + GetGameObject()->Name() + "' has no template (" + Prefab.Path() + ")");
        return nullptr;
    }
    engine::GameObject* obj = nullptr;
    {
        // The tag goes on before any hook runs, so the instance can find its pool from OnCreated on.
        engine::World::ConstructionScope scope(GetGameObject()->GetWorld());
        obj = Prefab.Instantiate(GetGameObject());
        if (obj) obj->AddComponent<PooledObject>()->Pool = this;
    }
    return obj;
}

engine::GameObject* ObjectPool::GetObject() {
    while (!instances.empty()) {
        engine::GameObject* obj = instances.back().Get();
        instances.pop_back();
        if (!obj || obj->IsDestroyRequested()) continue;  // destroyed by someone else meanwhile
        if (auto* pooled = obj->GetComponent<PooledObject>()) pooled->idle_ = false;
        obj->SetActive(true);
        return obj;
    }
    // The fresh instance skips the stack; its idle flag starts false, so its first return pushes
    // it.
    return CreateInstance();
}

void ObjectPool::ReturnObject(engine::GameObject* obj) {
    if (obj) TakeBack(obj, obj->GetComponent<PooledObject>());
}

void ObjectPool::TakeBack(engine::GameObject* obj, PooledObject* pooled) {
    const bool own = pooled && pooled->Pool.Get() == this;
    // Someone else's object may already have been taken in.
    const bool idle = own ? pooled->idle_ : std::find(instances.begin(), instances.end(), obj) != instances.end();
    // This use is over before the object's own hooks hear of it.
    if (!idle && pooled) ++pooled->use_;
    // Runs for an already idle object too, so a repeated return still restores parent and inactive
    // state but never pushes a second entry.
    obj->SetParent(GetGameObject(), true);
    obj->SetActive(false);
    if (idle) return;
    if (own) pooled->idle_ = true;
    instances.emplace_back(obj);
}

void ObjectPool::resetParent(engine::GameObject* obj) {
    if (obj) obj->SetParent(GetGameObject(), true);
}

void ObjectPool::Reset() {
    // The list is gathered before any return, because returning reparents and deactivates objects
    // and runs hooks; the references are checked again in case a hook destroyed one.
    std::vector<engine::Ref<engine::GameObject>> active;
    for (PooledObject* pooled : GetGameObject()->GetComponentsInChildren<PooledObject>(false))
        if (pooled->Pool.Get() == this) active.emplace_back(pooled->GetGameObject());
    for (const auto& ref : active)
        if (engine::GameObject* obj = ref.Get()) ReturnObject(obj);
}

}  // namespace Vorrendal
