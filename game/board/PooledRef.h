#pragma once
// A weak handle to a pooled object for the one use it was taken in: it reads empty once the object
// goes back to its pool, even after the pool hands the object out again. Pooled objects are never
// destroyed during a level, so a step that waits for one (a tween's callback, a routine's wait)
// holds one of these rather than a plain Ref, or it would act on the object's next use.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/board/PooledObject.h"

namespace Vorrendal {

template <class T> class PooledRef {
public:
    PooledRef() = default;
    PooledRef(std::nullptr_t) {}
    PooledRef(T* target) : ref_(target), use_(PooledObject::UseOf(ObjectOf(target))) {}

    T* Get() const {
        T* target = ref_.Get();
        return target && PooledObject::UseOf(ObjectOf(target)) == use_ ? target : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    static const engine::GameObject* ObjectOf(const T* target) {
        if constexpr (std::is_base_of_v<engine::GameObject, T>)
            return target;
        else
            return target ? target->GetGameObject() : nullptr;
    }

    engine::Ref<T> ref_;
    uint32_t use_ = 0;
};

}  // namespace Vorrendal
