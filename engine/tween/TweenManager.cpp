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
TweenManager*& CurrentRaw() {
    static TweenManager* manager = nullptr;
    return manager;
}
}  // namespace

TweenManager* TweenManager::Current() {
    World* world = World::TryCurrent();
    if (!world) {
        Log::Error("Tween: there is no world to run tweens in");
        return nullptr;
    }
    // Asked for by every pooled object put away; alive while the weak handle says so, and no
    // thread but the main one reaches here, so no lock is needed to read it.
    if (!CurrentManager().expired() && CurrentRaw() && CurrentRaw()->world_ == world) return CurrentRaw();
    auto m = std::make_shared<TweenManager>(*world);
    world->AddPhaseHook(FramePhase::Tweens, [m] { m->Update(); });
    CurrentManager() = m;
    CurrentRaw() = m.get();
    return m.get();
}

namespace {
uint64_t TargetKey(const Ref<Object>& target) { return target.Id().Packed(); }
}  // namespace

void TweenManager::Add(std::shared_ptr<detail::TweenNode> node) {
    node->createdFrame = world_->FrameCount();
    node->serial = nextSerial_++;
    sinceIndex_.push_back(node);
    tweens_.push_back(std::move(node));
}

void TweenManager::NoteRetargeted(const std::shared_ptr<detail::TweenNode>& node) { sinceIndex_.push_back(node); }

void TweenManager::RebuildTargetIndex() {
    byTarget_.clear();
    sinceIndex_.clear();
    for (const auto& node : tweens_)
        if (node->hasTarget && !node->parent) byTarget_.emplace_back(TargetKey(node->target), node.get());
    std::sort(byTarget_.begin(), byTarget_.end());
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
    const size_t removed = std::erase_if(tweens_, [](const auto& node) { return node->killed || node->parent; });
    if (removed > 0) {
        RebuildTargetIndex();  // the index points at nodes that may be gone now
    } else if (!sinceIndex_.empty()) {
        // Every indexed node is still held: only the new and retargeted ones join. A stale entry
        // of a retargeted node is harmless, as a lookup checks each node's current target.
        const auto sorted = static_cast<std::ptrdiff_t>(byTarget_.size());
        for (const auto& weak : sinceIndex_)
            if (auto node = weak.lock(); node && node->hasTarget && !node->parent)
                byTarget_.emplace_back(TargetKey(node->target), node.get());
        sinceIndex_.clear();
        std::sort(byTarget_.begin() + sorted, byTarget_.end());
        std::inplace_merge(byTarget_.begin(), byTarget_.begin() + sorted, byTarget_.end());
    }
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    const Ref<Object> key(const_cast<Object*>(target));
    // Only those made before the call: completing ones may make new tweens on the same target.
    // Candidates are kept alive while they are killed; the index may name one twice.
    std::vector<std::shared_ptr<detail::TweenNode>> found;
    auto take = [&](detail::TweenNode* node) {
        if (node->parent || node->killed || !node->hasTarget || !(node->target == key)) return;
        for (const auto& f : found)
            if (f.get() == node) return;
        found.push_back(node->shared_from_this());
    };
    const uint64_t wanted = TargetKey(key);
    const auto byKey = [](const IndexEntry& entry, uint64_t k) { return entry.first < k; };
    for (auto it = std::lower_bound(byTarget_.begin(), byTarget_.end(), wanted, byKey);
         it != byTarget_.end() && it->first == wanted; ++it)
        take(it->second);
    for (const auto& weak : sinceIndex_)
        if (auto node = weak.lock()) take(node.get());
    // Creation order, as a walk of every tween would kill them.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a->serial < b->serial; });
    int killed = 0;
    for (const auto& node : found) {
        if (node->killed) continue;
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
