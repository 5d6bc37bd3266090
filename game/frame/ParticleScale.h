#pragma once
// Keeps a particle effect's start size in step with the x scale of another object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Vorrendal {

class ParticleScale : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float val = 1;

protected:
    void OnStarted() override;
    void Update() override;

private:
    engine::Ref<engine::ParticleSystem> _particle;
    float _last = 0;
};

}  // namespace Vorrendal
