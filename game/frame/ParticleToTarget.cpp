#include "game/frame/ParticleToTarget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/board/GameLogic.h"

namespace Vorrendal {

namespace {
// With no particles for this long the effect counts as finished.
constexpr float kEmptySeconds = 0.5f;
// Close enough to its end that the last particle counts as arrived.
constexpr float kArrivedLifeLeft = 0.1f;
}  // namespace

// Both buffers are made once and reused every frame.
ParticleToTarget::ParticleToTarget() : particles(kMaxParticles), positions(kMaxParticles) {}

void ParticleToTarget::OnStarted() { system = GetComponent<engine::ParticleSystem>(); }

void ParticleToTarget::OnActivated() {
    if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->GetGameObject()->SetLocalPosition({0, 0, 0});
    count = 0;
    // Taken again from its pool: the empty time of the last use must not end this one early.
    _countZeroCount = 0;
}

void ParticleToTarget::Update() {
    if (!play) return;
    engine::ParticleSystem* ps = system.Get();
    const int before = count;
    count = ps ? ps->GetParticles(particles.data(), kMaxParticles) : 0;
    if (count == 0) _countZeroCount += engine::Time::DeltaTime();

    for (int i = std::min(before, count); i < count; ++i) positions[i] = ps->WorldPosition(particles[i]);

    if (count > 0) {
        if (const engine::GameObject* target = Target.Get()) {
            const engine::Vec3 goal = target->Position();
            const bool local = ps->simulationSpace == engine::ParticleSystem::Space::Local;
            const engine::GameObject* space = ps->GetGameObject();
            for (int i = 0; i < count; ++i) {
                engine::Particle& p = particles[i];
                const float t =
                    p.startLifetime > 0 ? std::clamp(1 - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
                const engine::Vec3 at = positions[i] + (goal - positions[i]) * t;
                p.position = local ? space->InverseTransformPoint(at) : at;
            }
            // Keeps the particles past the first 1000 as they are.
            const int total = ps->ParticleCount();
            if (total > count) {
                overflow_.assign(ps->Particles().begin(), ps->Particles().end());
                std::copy(particles.begin(), particles.begin() + count, overflow_.begin());
                ps->SetParticles(overflow_.data(), total);
            } else {
                ps->SetParticles(particles.data(), count);
            }
        }
    }

    const bool lastArriving = count > 0 && particles[count - 1].remainingLifetime <
                                               kArrivedLifeLeft * particles[count - 1].startLifetime;
    if (_countZeroCount > kEmptySeconds || lastArriving) {
        play = false;
        // A copy: the callback may hand this effect back to its pool, where it is set up anew.
        if (std::function<void()> done = callback) done();
    }
}

void ParticleToTarget::playParticleEffect() {
    engine::SkeletonAnimation* skeleton = animator.Get();
    if (!skeleton) return;
    skeleton->SetAnimation(0, GameLogic::burstBubbleCount == 1 ? animationClipSecond : animationClipFirst, false);
    skeleton->GetGameObject()->SetActive(true);
}

bool ParticleToTarget::ParticleExists() {
    return engine::World::Current().FindObjectOfType<ParticleToTarget>() != nullptr;
}

}  // namespace Vorrendal
