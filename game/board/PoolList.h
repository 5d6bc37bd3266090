#pragma once
// Pools listed by an enumeration value, as the scene's pool groups hold them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/board/ObjectPool.h"

namespace Vorrendal {

using PoolList = std::vector<engine::Ref<ObjectPool>>;

// The entry at the value; a value without a pool is a content fault: logged, and nothing.
template <class E> ObjectPool* PoolAt(const PoolList& list, std::string_view listName, E value) {
    const auto index = static_cast<long long>(value);
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        if (ObjectPool* pool = list[static_cast<size_t>(index)].Get()) return pool;
    std::string name(ToString(value));
    if (name.empty()) name = std::to_string(index);
    engine::Log::Error("Missing pool: " + std::string(listName) + " " + name);
    return nullptr;
}

// A single pool field.
inline ObjectPool* PoolAt(const engine::Ref<ObjectPool>& pool, std::string_view name) {
    if (ObjectPool* p = pool.Get()) return p;
    engine::Log::Error("Missing pool: " + std::string(name));
    return nullptr;
}

}  // namespace Vorrendal
