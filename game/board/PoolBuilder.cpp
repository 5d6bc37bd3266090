/*
 * Builds a child object carrying a configured pool that holds no instances yet.
 */
#include "game/board/PoolBuilder.h"

#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace Vorrendal {

engine::Ref<ObjectPool> PoolBuilder::Single(const std::string& path, int initialSize) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is used.
    engine::GameObject* o = engine::World::Current().CreateObject(path.substr(path.rfind('/') + 1) + "Pool", parent_);
    auto* pool = o->AddComponent<ObjectPool>();
    pool->Prefab = engine::Templates::Load(path);
    pool->InitialSize = initialSize;
    return pool;
}

}  // namespace Vorrendal
