#pragma once
// `engine::TweenManager`: the tweens and sequences of one world, updated in its tween phase in
// the order they were made. Made, and hooked into the world, on first use; it goes with the world.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Object;
class World;

namespace detail {
class TweenNode;
}

class TweenManager {
public:
    explicit TweenManager(World& world) : world_(&world) {}
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current world's manager; null (with an error line) when no world exists.
    static TweenManager* Current();

    // Takes a new top-level tween or sequence; it first moves in the next frame.
    void Add(std::shared_ptr<detail::TweenNode> node);
    // One tween phase.
    void Update();
    int KillTweensOf(const Object* target, bool complete);
    // A tween whose target changed after it was made; kills by target must still find it.
    void NoteRetargeted(const std::shared_ptr<detail::TweenNode>& node);
    // Not killed and not inside a sequence.
    int ActiveCount() const;

private:
    World* world_;
    void RebuildTargetIndex();

    std::vector<std::shared_ptr<detail::TweenNode>> tweens_;  // in the order they were made
    // Kills by target run for every pooled object put away, so they look their target up here
    // instead of walking every tween: the top-level tweens by target as of the last tween phase,
    // plus those made or retargeted since. Sorted by target key: a big fall adds hundreds of
    // tweens in one frame, which a hash table would allocate a node for each.
    using IndexEntry = std::pair<uint64_t, detail::TweenNode*>;
    std::vector<IndexEntry> byTarget_;
    std::vector<std::weak_ptr<detail::TweenNode>> sinceIndex_;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
