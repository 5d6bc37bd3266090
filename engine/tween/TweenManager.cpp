#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine {

namespace {
// The world's tween-phase hook owns the manager, so it dies with its world; this only finds it.
std::weak_ptr<TweenManager>& CurrentManager() {
    static std::weak_ptr<TweenManager> manager;
    return manager;
}
}  // namespace

TweenManager* TweenManager::Current() {
    World* world = World::TryCurrent();
    if (!world) {
        Log::Error("Tween: there is no world to run tweens in");
        return nullptr;
    }
    if (auto m = CurrentManager().lock(); m && m->world_ == world) return m.get();
    auto m = std::make_shared<TweenManager>(*world);
    world->AddPhaseHook(FramePhase::Tweens, [m] { m->Update(); });
    CurrentManager() = m;
    return m.get();
}

void TweenManager::Add(std::shared_ptr<detail::TweenNode> node) {
    node->createdFrame = world_->FrameCount();
    tweens_.push_back(std::move(node));
}

void TweenManager::Update() {
    const uint64_t frame = world_->FrameCount();
    const double scaled = Time::DeltaTime();
    const double unscaled = Time::UnscaledDeltaTime();
    // By index: callbacks may add tweens (they wait for the next frame) but nothing is removed
    // until the walk is over.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        detail::TweenNode* node = tweens_[i].get();
        if (node->parent || node->killed) continue;
        if (!node->Alive()) {
            node->killed = true;  // its target or link is gone: no callbacks
            continue;
        }
        if (!node->playing || node->complete || node->createdFrame >= frame) continue;
        node->Advance(node->unscaled ? unscaled : scaled);
    }
    std::erase_if(tweens_, [](const auto& node) { return node->killed || node->parent; });
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    const Ref<Object> key(const_cast<Object*>(target));
    int killed = 0;
    // Only those made before the call: completing ones may make new tweens on the same target.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        const std::shared_ptr<detail::TweenNode> node = tweens_[i];
        if (node->parent || node->killed || !node->hasTarget || !(node->target == key)) continue;
        ++killed;
        node->Kill(complete);
    }
    return killed;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& node) { return !node->parent && !node->killed; }));
}

}  // namespace engine
