#include "engine/anim/detail/AnimationDriver.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace engine::detail {

namespace {
// The hook owns the driver, so it goes with its world; this only finds it.
std::weak_ptr<AnimationDriver>& CurrentDriver() {
    static std::weak_ptr<AnimationDriver> driver;
    return driver;
}
}  // namespace

void AnimationDriver::Register(Component* component, Animated* animated) {
    World* world = World::TryCurrent();
    if (!world) return;
    auto driver = CurrentDriver().lock();
    if (!driver || driver->world_ != world) {
        // The tween manager hooks itself in when first asked for; asking first puts us after it.
        TweenManager::Current();
        driver = std::make_shared<AnimationDriver>(*world);
        world->AddPhaseHook(FramePhase::Tweens, [driver] { driver->Step(); });
        CurrentDriver() = driver;
    }
    animated->driver_ = driver;
    animated->slot_ = driver->entries_.size();
    animated->sleptAt_ = -1;
    driver->entries_.push_back({Ref<Component>(component), animated});
}

void AnimationDriver::Step() {
    const float dt = Time::DeltaTime();
    clock_ += dt;
    dt_ = dt;
    stepping_ = true;
    // By index: an advance may create components that register now and first step next frame.
    bool dead = false;
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        if (entries_[i].asleep) continue;
        Component* c = entries_[i].component.Get();
        if (!c || c->IsDestroyed()) {
            dead = true;
            continue;
        }
        if (!c->IsLiveForFrame()) continue;
        Animated* animated = entries_[i].animated;
        cursor_ = i;
        // Caught here rather than through World::Guard: this runs for every animated component each frame.
        try {
            animated->Advance(dt);
        } catch (const std::exception& e) {
            Log::Error("Exception in animation of '" + c->Name() + "': " + e.what());
        } catch (...) {
            Log::Error("Exception in animation of '" + c->Name() + "'");
        }
    }
    stepping_ = false;
    if (!dead) return;
    std::erase_if(entries_, [](const Entry& e) {
        const Component* c = e.component.Get();
        return !c || c->IsDestroyed();
    });
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i].animated->slot_ = i;
}

double AnimationDriver::Missed(const Animated& animated) const {
    const double missed = clock_ - animated.sleptAt_;
    return stepping_ && animated.slot_ > cursor_ ? missed - dt_ : missed;
}

Animated::~Animated() {
    // Asleep, the driver would never look at this entry again to find it gone.
    Wake();
}

AnimationDriver::Entry* AnimationDriver::EntryOf(const Animated& animated) {
    const size_t slot = animated.slot_;
    return slot < entries_.size() && entries_[slot].animated == &animated ? &entries_[slot] : nullptr;
}

void Animated::Sleep() {
    if (Asleep()) return;
    if (auto driver = driver_.lock())
        if (auto* entry = driver->EntryOf(*this)) {
            sleptAt_ = driver->clock_;
            entry->asleep = true;
        }
}

double Animated::Wake() {
    if (!Asleep()) return 0;
    double slept = 0;
    if (auto driver = driver_.lock()) {
        slept = driver->Missed(*this);
        if (auto* entry = driver->EntryOf(*this)) entry->asleep = false;
    }
    sleptAt_ = -1;
    return slept;
}

double Animated::Slept() const {
    if (!Asleep()) return 0;
    const auto driver = driver_.lock();
    return driver ? driver->Missed(*this) : 0;
}

}  // namespace engine::detail
