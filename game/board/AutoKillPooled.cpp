/*
 * Times effect objects back into their pools and registers the templates that build them.
 * Activation zeroes a clock, Update adds frame time to it, and once Delay is reached the object
 * returns to its pool or, without one, is deactivated. The builders share BuildTimedEffect, which
 * makes a root carrying that timer, and some add particles or a sprite to it. Registration runs
 * from a static initialiser at the end and stores the builders as lambdas under "Board/Fx/" names.
 */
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
#include "engine/render/SpriteRenderer.h"
#include "game/board/ObjectPool.h"
#include "game/board/PoolBuilder.h"
#include "game/board/PooledObject.h"
#include "game/frame/ParticleToTarget.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("AutoKillPooled: ");

}  // namespace

// A pooled object is used many times. Without this reset the next use would start with the old
// total, already past Delay, and vanish on its first update.
void AutoKillPooled::OnActivated() { accTime = 0; }

// Looked up once and kept, since the component stays on the object across its trips through the
// pool.
void AutoKillPooled::OnStarted() { pooledObject = GetComponent<PooledObject>(); }

void AutoKillPooled::Update() {
    accTime += engine::Time::DeltaTime();
    // The object goes on the first frame at or past Delay, so it can outlast it by up to one
    // frame.
    if (accTime < Delay) return;
    engine::GameObject* self = GetGameObject();
    // Both the component and its Pool must be there: an object can carry a PooledObject that no
    // pool has claimed.
    if (PooledObject* pooled = pooledObject.Get(); pooled && pooled->Pool) {
        pooled->Pool->ReturnObject(self);
    } else {
        // Not from a pool: put it away all the same, so it stops showing.
        kLog.Warning("'" + self->Name() + "' has no pool");
        self->SetActive(false);
    }
}

// ---- Self-returning effect templates ----

namespace {

// Every effect in this file starts here, so each has a timer on its root. Children added later
// need none, because they go with the root.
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
    // With no steady rate, the burst of 8 at time 0 is the only emission.
    particles->rateOverTime = 0;
    particles->bursts = {{0, 8}};
    // At 0.6 s the particles are gone well before the 2 s delay this effect is registered with.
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

// A special's burst: a flash of particles in the kind's colours.
void SetUpSpecialBurst(engine::ParticleSystem& particles, SpecialBubbleType type, uint32_t seed) {
    // These are the settings shared by all kinds. The switch below runs after them and overrides
    // what differs, so a kind without an override keeps the values set here.
    particles.looping = false;
    particles.duration = 0.6f;
    particles.rateOverTime = 0;
    particles.bursts = {{0, 24}};
    particles.startLifetime = {0.35f, 0.6f};
    particles.startSpeed = {2.5f, 5.0f};
    particles.startSize = {0.12f, 0.26f};
    particles.sizeOverLifetime = {1, 0.2f};
    // Only the alpha changes, from 1 to 0, so the sparks fade out while the hue is left to
    // startColor.
    particles.colorOverLifetime = engine::ColorRange(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 0});
    particles.shape = engine::ParticleSystem::Shape::Circle;
    particles.shapeRadius = 0.15f;
    particles.simulationSpace = engine::ParticleSystem::Space::World;
    // A fixed seed per system makes the burst repeatable, and the two halves of a row burst get
    // different ones.
    particles.SetRandomSeed(seed);
    using C = engine::Color;
    switch (type) {
    case SpecialBubbleType::Bomb: particles.startColor = engine::ColorRange(C{1, 0.55f, 0.1f, 1}, C{1, 0.9f, 0.3f, 1}); break;
    // A narrow, fast cone replaces the circle. It emits 14 rather than 24, but BuildSpecialBurst
    // makes two such systems for this kind, 28 in all.
    case SpecialBubbleType::HorizontalBomb:
        particles.startColor = engine::ColorRange(C{0.45f, 0.5f, 1, 1}, C{0.9f, 0.9f, 1, 1});
        particles.shape = engine::ParticleSystem::Shape::Cone;
        particles.coneAngle = 12;
        particles.startSpeed = {5.0f, 9.0f};
        particles.bursts = {{0, 14}};
        break;
    case SpecialBubbleType::DirectionalLineBlast:
        particles.startColor = engine::ColorRange(C{1, 0.6f, 0.15f, 1}, C{1, 1, 1, 1});
        break;
    case SpecialBubbleType::FireCrackers:
        particles.startColor = engine::ColorRange(C{0.95f, 0.15f, 0.15f, 1}, C{1, 0.8f, 0.2f, 1});
        // Two pops of 16, the second 0.15 s later. Its longest-lived sparks end at 0.15 + 0.6 =
        // 0.75 s, inside the 1 s that BuildSpecialBurst allows.
        particles.bursts = {{0, 16}, {0.15f, 16}};
        break;
    case SpecialBubbleType::TintBomb:
        particles.startColor = engine::ColorRange(C{0.2f, 0.8f, 0.3f, 1}, C{0.9f, 0.2f, 0.9f, 1});
        break;
    case SpecialBubbleType::ColorBomb:
        particles.startColor = engine::ColorRange(C{0.2f, 0.4f, 1, 1}, C{1, 0.85f, 0.1f, 1});
        particles.bursts = {{0, 36}};
        break;
    }
}

engine::GameObject* BuildSpecialBurst(SpecialBubbleType type) {
    engine::GameObject* root = BuildTimedEffect("SpecialParticle_" + std::string(ToString(type)), 1.0f);
    // Doubling the type leaves a free seed after each one: value 0 takes 11 and, for a second
    // system, 12, while value 1 starts at 13.
    const auto seed = static_cast<uint32_t>(type) * 2 + 11;
    SetUpSpecialBurst(*root->AddComponent<engine::ParticleSystem>(), type, seed);
    if (type == SpecialBubbleType::HorizontalBomb) {
        // Flung both ways along the row, so the burst reads as the row going.
        root->SetRotationZ(-90);
        engine::GameObject* left = engine::World::Current().CreateObject("Left", root);
        // The child's turn is relative to the root's -90 degrees, so 180 makes it face exactly the
        // opposite way.
        left->SetLocalRotationZ(180);
        SetUpSpecialBurst(*left->AddComponent<engine::ParticleSystem>(), type, seed + 1);
    }
    return root;
}

// A colour bomb's trail: a bright head that leaves sparks behind as it flies to a bubble.
engine::GameObject* BuildColorBombTrail(float delay) {
    // The delay must cover the whole flight, since the timer takes the head and its sparks away
    // together.
    engine::GameObject* root = BuildTimedEffect("ColorBombTrail", delay);
    auto* head = root->AddComponent<engine::SpriteRenderer>();
    head->SetSprite("circle");
    head->SetSize({0.22f, 0.22f});
    head->SetColor({1, 0.95f, 0.6f, 1});
    // One above the sparks' order of 5, so the head is drawn over its own trail.
    head->SetSortingOrder(6);
    auto* sparks = root->AddComponent<engine::ParticleSystem>();
    sparks->looping = true;
    sparks->duration = 1;
    // At 90 a second and 0.25 s of life, about 22 sparks are alive at once.
    sparks->rateOverTime = 90;
    sparks->startLifetime = 0.25f;
    sparks->startSpeed = {0, 0.4f};
    sparks->startSize = {0.08f, 0.16f};
    sparks->startColor = engine::ColorRange(engine::Color{1, 0.9f, 0.4f, 1}, engine::Color{1, 1, 1, 1});
    sparks->sizeOverLifetime = {1, 0.1f};
    sparks->shape = engine::ParticleSystem::Shape::Point;
    // In world space the sparks stay where they were emitted while the head moves on, which is
    // what draws the trail. In local space they would travel with it.
    sparks->simulationSpace = engine::ParticleSystem::Space::World;
    sparks->SetSortingOrder(5);
    return root;
}

// Registers one plain timed effect of 2 s for each value of an enum. The value's ToString gives
// both the template's path and the object's name, so renaming it changes the path that lookups
// must use.
template <class E, size_t N> void RegisterEffectFamily(const std::string& family, const std::array<E, N>& values) {
    for (E value : values) {
        const std::string name(ToString(value));
        engine::Templates::Register("Board/Fx/" + family + "/" + name,
                                    [family, name] { return BuildTimedEffect(family + "_" + name, 2.0f); });
    }
}

// The lambdas are kept by the template registry beyond this call, so each captures its type, name
// or delay by value.
bool RegisterEffects() {
    RegisterEffectFamily("ColorParticle", kAllColorBubbleTypes);
    RegisterEffectFamily("BlockerParticle", kAllBlockerBubbleTypes);
    for (SpecialBubbleType type : kAllSpecialBubbleTypes)
        engine::Templates::Register("Board/Fx/SpecialParticle/" + std::string(ToString(type)),
                                    [type] { return BuildSpecialBurst(type); });
    // A collected recipe's effect flies to the goals and goes back by itself (CollectableAnimation).
    RegisterEffectFamily("CoverParticle", kAllCoverTypes);
    // The single effects; the win effect plays longer than a pop.
    const std::pair<const char*, float> singles[] = {
        {"LeafParticle", 2.0f},   {"EnergyBubble", 2.0f},   {"Gratification1", 2.0f},
        {"Gratification2", 2.0f}, {"Gratification3", 2.0f}, {"WinFX", 3.0f},
    };
    for (const auto& [name, delay] : singles) {
        // Own copies for the lambda to capture: name and delay are bindings into the local array,
        // which is gone when this function returns.
        const std::string n = name;
        const float d = delay;
        engine::Templates::Register("Board/Fx/" + n, [n, d] { return BuildTimedEffect(n, d); });
    }
    engine::Templates::Register("Board/Fx/ExplosionFX", [] { return BuildChargeBurst(2.0f); });
    // The trail flies 0.3 s; it goes soon after it arrives.
    engine::Templates::Register("Board/Fx/ColorBombTrail", [] { return BuildColorBombTrail(0.45f); });
    return true;
}

}  // namespace

// The bool exists for its initialiser, which runs the registration during static initialisation
// without any explicit call. It stands below everything it uses in this file, because a file's
// globals are initialised from top to bottom.
static const bool effectsRegistered = RegisterEffects();

}  // namespace Vorrendal
