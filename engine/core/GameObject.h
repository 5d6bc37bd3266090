#pragma once
// `engine::GameObject`: a named node of the scene tree with a transform and components.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class World;

namespace detail {
// Per target type: what a cast from a component of a given concrete class gives. The answer is
// a fixed offset for each concrete class, so only the first lookup per class pays for the cast.
struct CastCache {
    static constexpr int32_t kNoMatch = INT32_MIN;
    static constexpr size_t kSlots = 16;
    static constexpr size_t kProbe = 4;  // slots tried from a class's home slot
    struct Entry {
        const std::type_info* type = nullptr;
        int32_t offset = kNoMatch;
    };
    Entry entries[kSlots];
    uint32_t evictions = 0;

    static size_t Home(const std::type_info* type) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 60);
    }
    const Entry* Find(const std::type_info* type) const {
        const size_t home = Home(type);
        for (size_t i = 0; i < kProbe; ++i) {
            const Entry& e = entries[(home + i) % kSlots];
            if (e.type == type) return &e;
            if (!e.type) return nullptr;
        }
        return nullptr;
    }
    void Remember(const std::type_info* type, int32_t offset);
};
}  // namespace detail

class GameObject final : public Object {
public:
    ~GameObject() override;

    World& GetWorld() const { return *world_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& Layer() const { return layer_; }
    void SetLayer(std::string layer) { layer_ = std::move(layer); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyRequested() const { return destroying_; }

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    GameObject* Root();
    // Keeps the world placement by default; false keeps the local values as they are.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& Children() const {
        if (childHoles_ > 0) CompactChildren();
        return children_;
    }
    int ChildCount() const { return static_cast<int>(Children().size()); }
    GameObject* GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names "a/b/c".
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject* ancestor) const;

    // Transform: local values are stored; world values are derived through the parents.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++transformEdits_;
    }
    float LocalRotationZ() const { return localRotationZ_; }  // degrees
    void SetLocalRotationZ(float degrees) {
        localRotationZ_ = degrees;
        ++transformEdits_;
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        ++transformEdits_;
    }
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float RotationZ() const;
    void SetRotationZ(float degrees);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Counts every change to any object's local transform or parent (main thread), so a reader
    // may keep world values it worked out for as long as the count stays.
    static uint64_t TransformEdits() { return transformEdits_; }

    // Components.
    template <class T, class... A> T* AddComponent(A&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    explicit GameObject(World* world, std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    // C is always Component: a parameter of the template so that typeid waits for a call, where
    // Component is complete.
    template <class T, class C> static T* As(C* c);
    // Children leave a hole that a later read closes, so emptying a big parent stays linear.
    void AddChild(GameObject* child);
    void RemoveChild(GameObject* child);
    void CompactChildren() const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string layer_ = "Default";
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool persistent_ = false;  // root marked to survive scene loads
    bool freeing_ = false;
    uint64_t serial_ = 0;      // creation order
    GameObject* parent_ = nullptr;
    mutable std::vector<GameObject*> children_;  // null where a child left, until compacted
    mutable size_t childHoles_ = 0;
    mutable size_t firstChildHole_ = 0;
    // Every component is created and known not to listen for parent changes (a class's hook
    // marks that the first time it is called); a new component clears it.
    mutable bool deafToParents_ = false;
    size_t siblingIndex_ = 0;  // in the parent's children_, holes counted
    Vec3 localPosition_{};
    float localRotationZ_ = 0;
    Vec3 localScale_ = Vec3::One();
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint64_t transformEdits_ = 0;
};

template <class T, class C> T* GameObject::As(C* c) {
    static_assert(sizeof(T) < INT32_MAX, "offsets are kept in 32 bits");
    thread_local detail::CastCache cache;
    const std::type_info* type = &typeid(*c);
    if (const auto* e = cache.Find(type))
        return e->offset == detail::CastCache::kNoMatch ? nullptr
                                                        : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e->offset);
    T* t = dynamic_cast<T*>(c);
    const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    if (!t || (offset > INT32_MIN && offset <= INT32_MAX))
        cache.Remember(type, t ? static_cast<int32_t>(offset) : detail::CastCache::kNoMatch);
    return t;
}

template <class T, class... A> T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs an engine::Component");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (T* t = As<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* t = As<T>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : Children())
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    // Depth first, each object's own components before its children's, into one list.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_)
            if (T* t = As<T>(c.get())) out.push_back(t);
        const auto& children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (includeInactive || (*it)->activeSelf_) stack.push_back(*it);
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
