#pragma once
// `engine::TweenManager`: the tweens and sequences of one world, updated in its tween phase in
// the order they were made. Made, and hooked into the world, on first use; it goes with the world.

#include <cstddef>
#include <memory>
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
    // Not killed and not inside a sequence.
    int ActiveCount() const;

private:
    World* world_;
    std::vector<std::shared_ptr<detail::TweenNode>> tweens_;  // in the order they were made
};

}  // namespace engine
