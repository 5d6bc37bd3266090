#include "game/board/AutoKillPooled.h"

#include <array>
#include <string>
#include <utility>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/board/ObjectPool.h"
#include "game/board/PoolBuilder.h"
#include "game/board/PooledObject.h"
#include "game/frame/ParticleToTarget.h"

namespace Vorrendal {

void AutoKillPooled::OnActivated() { accTime = 0; }

void AutoKillPooled::OnStarted() { pooledObject = GetComponent<PooledObject>(); }

void AutoKillPooled::Update() {
    accTime += engine::Time::DeltaTime();
    if (accTime < Delay) return;
    engine::GameObject* self = GetGameObject();
    if (PooledObject* pooled = pooledObject.Get(); pooled && pooled->Pool) {
        pooled->Pool->ReturnObject(self);
    } else {
        // Not from a pool: put it away all the same, so it stops showing.
        engine::Log::Warning("AutoKillPooled: '" + self->Name() + "' has no pool");
        self->SetActive(false);
    }
}

// ---- Self-returning effect templates ----

namespace {

engine::GameObject* BuildTimedEffect(const std::string& name, float delay) {
    engine::GameObject* root = engine::World::Current().CreateObject(name);
    root->AddComponent<AutoKillPooled>()->Delay = delay;
    return root;
}

// The burst that flies into the charge orb: its particles are pulled to the orb as they live,
// and the effect goes back to its pool when they arrive (or after its delay at the latest).
engine::GameObject* BuildChargeBurst(float delay) {
    engine::GameObject* root = BuildTimedEffect("ExplosionFX", delay);
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->looping = false;
    particles->duration = 1;
    particles->rateOverTime = 0;
    particles->bursts = {{0, 8}};
    particles->startLifetime = 0.6f;
    particles->startSpeed = {1.5f, 3};
    particles->startSize = {0.25f, 0.4f};
    particles->startColor = engine::Color{1, 0.85f, 0.35f, 1};
    particles->sizeOverLifetime = {1, 0.4f};
    particles->shape = engine::ParticleSystem::Shape::Circle;
    particles->shapeRadius = 0.2f;
    particles->simulationSpace = engine::ParticleSystem::Space::World;
    root->AddComponent<ParticleToTarget>();
    return root;
}

template <class E, size_t N> void RegisterEffectFamily(const std::string& family, const std::array<E, N>& values) {
    for (E value : values) {
        const std::string name(ToString(value));
        engine::Templates::Register("Board/Fx/" + family + "/" + name,
                                    [family, name] { return BuildTimedEffect(family + "_" + name, 2.0f); });
    }
}

bool RegisterEffects() {
    RegisterEffectFamily("ColorParticle", kAllColorBubbleTypes);
    RegisterEffectFamily("BlockerParticle", kAllBlockerBubbleTypes);
    RegisterEffectFamily("SpecialParticle", kAllSpecialBubbleTypes);
    // A collected recipe's effect flies to the goals and goes back by itself (CollectableAnimation).
    RegisterEffectFamily("CoverParticle", kAllCoverTypes);
    // The single effects; the win effect plays longer than a pop.
    const std::pair<const char*, float> singles[] = {
        {"LeafParticle", 2.0f},   {"EnergyBubble", 2.0f},   {"ColorBombTrail", 2.0f},
        {"Gratification1", 2.0f}, {"Gratification2", 2.0f}, {"Gratification3", 2.0f},
        {"WinFX", 3.0f},
    };
    for (const auto& [name, delay] : singles) {
        const std::string n = name;
        const float d = delay;
        engine::Templates::Register("Board/Fx/" + n, [n, d] { return BuildTimedEffect(n, d); });
    }
    engine::Templates::Register("Board/Fx/ExplosionFX", [] { return BuildChargeBurst(2.0f); });
    return true;
}

}  // namespace

static const bool effectsRegistered = RegisterEffects();

}  // namespace Vorrendal
