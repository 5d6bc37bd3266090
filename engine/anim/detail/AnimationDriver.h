#pragma once
// The anim phase of one world: every animator, clip player, skeleton and particle system steps
// here, in creation order, in the tween phase right after the tweens, so an enabled animator
// has the last word on a property a tween also moves.

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Component;
class World;
}

namespace engine::detail {

class Animated {
public:
    virtual ~Animated() = default;
    virtual void Advance(float dt) = 0;
};

class AnimationDriver {
public:
    explicit AnimationDriver(World& world) : world_(&world) {}
    // Makes the world's driver on first use, after the world's tween manager, so its hook runs
    // after the tweens' in the same phase.
    static void Register(Component* component, Animated* animated);

private:
    void Step();
    struct Entry {
        Ref<Component> component;
        Animated* animated;
    };
    World* world_;
    std::vector<Entry> entries_;  // creation order
};

}  // namespace engine::detail
