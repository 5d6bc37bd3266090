#pragma once
// The anim phase of one world: every animator, clip player, skeleton and particle system steps
// here, in creation order, in the tween phase right after the tweens, so an enabled animator
// has the last word on a property a tween also moves.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Component;
class World;
}

namespace engine::detail {

class AnimationDriver;

class Animated {
public:
    virtual ~Animated();
    virtual void Advance(float dt) = 0;

protected:
    // Rest: no more steps until Wake. A whole board of bubbles sits in states with nothing to
    // play, and stepping each of them every frame costs more than the rest of a quiet frame.
    void Sleep();
    // Steps again from the next frame; the seconds of steps missed while asleep (0 when awake).
    double Wake();
    // The seconds of steps missed so far while asleep (0 when awake).
    double Slept() const;
    bool Asleep() const { return sleptAt_ >= 0; }

private:
    friend class AnimationDriver;
    std::weak_ptr<AnimationDriver> driver_;
    size_t slot_ = 0;
    double sleptAt_ = -1;  // the driver's clock when it fell asleep; negative while awake
};

class AnimationDriver {
public:
    explicit AnimationDriver(World& world) : world_(&world) {}
    // Makes the world's driver on first use, after the world's tween manager, so its hook runs
    // after the tweens' in the same phase.
    static void Register(Component* component, Animated* animated);

private:
    friend class Animated;
    void Step();
    struct Entry {
        Ref<Component> component;
        Animated* animated;
        bool asleep = false;  // skipped without a look at the component; it wakes before it goes
    };
    // The seconds an entry asleep has missed. During a step the frame is already on the clock,
    // but an entry the walk has not reached yet is still due that frame's step.
    double Missed(const Animated& animated) const;
    // Its entry, if still where it last heard (null otherwise).
    Entry* EntryOf(const Animated& animated);
    World* world_;
    std::vector<Entry> entries_;  // creation order
    double clock_ = 0;  // every step's time so far
    bool stepping_ = false;
    size_t cursor_ = 0;  // the entry being stepped
    double dt_ = 0;
};

}  // namespace engine::detail
