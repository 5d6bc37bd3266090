#pragma once
// Base of everything a handle can point at, and the generation-checked weak handle `Ref<T>`.

#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Slot table behind every handle. A slot's generation moves on when its object goes, so an
// old handle can never see a newer object that reused the slot.
struct HandleId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    // Both halves in one number, for keys and sorting.
    uint64_t Packed() const { return (static_cast<uint64_t>(index) << 32) | generation; }
};
HandleId AcquireHandle(Object* object);
void ReleaseHandle(HandleId id);

struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
// Where the slots are now (they move as the table grows), so a lookup is a read, not a call.
struct HandleSlots {
    const HandleSlot* data = nullptr;
    uint32_t size = 0;
};
extern HandleSlots gHandleSlots;

inline Object* ResolveHandle(HandleId id) {
    if (id.index >= gHandleSlots.size) return nullptr;
    const HandleSlot& slot = gHandleSlots.data[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}
}  // namespace detail

class Object {
public:
    Object() : handle_(detail::AcquireHandle(this)) {}
    virtual ~Object() { detail::ReleaseHandle(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    detail::HandleId Handle() const { return handle_; }
    // True once the object is torn down though not yet freed (a component after OnDestroyed);
    // weak holders that call into it, such as notices, treat it as gone.
    virtual bool IsDestroyed() const { return false; }

private:
    detail::HandleId handle_;
};

// A weak handle: reads empty once its target is destroyed. Copying it touches nothing shared.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) id_ = static_cast<const Object*>(target)->Handle();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine::Object");
        if (id_.index == 0) return nullptr;
        Object* object = detail::ResolveHandle(id_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { id_ = {}; }

    // Two handles are equal when they were made from the same object (even after it died).
    bool operator==(const Ref& o) const { return id_.index == o.id_.index && id_.generation == o.id_.generation; }
    bool operator==(const T* p) const { return Get() == p; }

    detail::HandleId Id() const { return id_; }

private:
    detail::HandleId id_;
};

}  // namespace engine
