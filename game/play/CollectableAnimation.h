#pragma once
// The effect of a collected recipe: it flies its sprite up to the goal display and plays the
// collect sound, then goes back to its pool. The pool's pre-warm activates every instance once
// before it is used; that first activation shows nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class PooledObject;

class CollectableAnimation : public engine::Component {
public:
    static constexpr const char* kSprite = "collectable/RecipeFlying";

    engine::Ref<engine::GameObject> animSprite;
    bool sfxPlayed = false;  // set on every deactivation: true from the second activation on
    engine::Ref<PooledObject> pooledObject;

    void collectAnim();

protected:
    void OnStarted() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Sequence flight_;
};

}  // namespace Vorrendal
