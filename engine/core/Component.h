#pragma once
// `engine::Component`: behaviour attached to a GameObject. The engine calls the virtual hooks;
// see World.h for when each one runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class World;
namespace detail {
struct RoutineState;
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* GetGameObject() const { return gameObject_; }
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy, enabled, and not yet destroyed.
    bool IsActiveAndEnabled() const;
    // Active and enabled as last reported through OnActivated / OnDeactivated: a flag read, for
    // per-frame walks over many components.
    bool IsLiveForFrame() const { return live_ && !destroyed_; }
    // From its OnDestroyed on.
    bool IsDestroyed() const override { return destroyed_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a routine owned by this component. Refused (error line, empty handle, body not
    // run) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    bool HasStarted() const { return started_; }

protected:
    virtual void OnCreated() {}
    virtual void OnStarted() {}
    // The base versions mark the component as having none, so the frame stops calling it.
    virtual void OnActivated();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDeactivated();
    virtual void OnDestroyed() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnParentChanged();

private:
    friend class World;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    uint64_t bornFrame_ = 0;
    uint64_t order_ = 0;          // creation order
    bool enabled_ = true;
    bool created_ = false;    // OnCreated has run
    bool live_ = false;       // last state reported through OnActivated/OnDeactivated
    bool started_ = false;
    bool destroying_ = false; // Destroy requested
    bool destroyed_ = false;  // OnDestroyed has run
    bool noUpdate_ = false;     // the class keeps the base Update
    bool noLateUpdate_ = false; // the class keeps the base LateUpdate
    bool noParentChanged_ = false; // the class keeps the base OnParentChanged
    bool noActivated_ = false;     // the class keeps the base OnActivated
    bool noDeactivated_ = false;   // the class keeps the base OnDeactivated
    uint32_t liveRoutines_ = 0;  // routines it owns that have not ended
    // Its routines in start order (ended ones linger until the list empties), so stopping one
    // owner's does not walk all.
    std::vector<std::weak_ptr<detail::RoutineState>, BlockAllocator<std::weak_ptr<detail::RoutineState>>>
        ownedRoutines_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
}  // namespace engine
