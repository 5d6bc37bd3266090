/*
 * Polls the target's x scale in Update and writes a new start size only when it has changed.
 */
#include "game/frame/ParticleScale.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"

namespace Vorrendal {

void ParticleScale::OnStarted() {
    _particle = GetComponent<engine::ParticleSystem>();
    // Counts as already seen, so the effect keeps its own start size until the target's scale
    // first changes.
    if (const engine::GameObject* t = target.Get()) _last = t->LocalScale().x;
}

void ParticleScale::Update() {
    const engine::GameObject* t = target.Get();
    if (!t) return;
    const float x = t->LocalScale().x;
    if (x == _last) return;
    if (engine::ParticleSystem* particle = _particle.Get()) particle->SetStartSize(x * val);
    _last = x;
}

}  // namespace Vorrendal
