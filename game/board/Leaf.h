#pragma once
// A pooled leaf decoration. Its animations call PlayParticleFx and Destroy; once destroyed it
// waits DestroyDelay, puts its face back and returns to its pool.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace Vorrendal {

class FxPool;

class Leaf : public engine::Component {
public:
    static constexpr float DestroyDelay = 2.0f;

    engine::Ref<Vorrendal::FxPool> FxPool;  // the scene's; looked up when not set
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> mouth;  // second child
    engine::Ref<engine::GameObject> tears;  // third child
    bool destroy = false;
    float accTime = 0;

    void PlayParticleFx();
    void Destroy();

protected:
    void OnCreated() override;
    void OnActivated() override;
    void Update() override;
};

}  // namespace Vorrendal
