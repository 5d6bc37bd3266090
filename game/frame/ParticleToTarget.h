#pragma once
// Pulls the live particles of its effect onto a (possibly moving) target over their lifetimes,
// then calls back once. Set Target, callback and play; the effect may come from a pool.

#include <functional>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class ParticleToTarget : public engine::Component {
public:
    // Particles beyond this many are left to fly on their own.
    static constexpr int kMaxParticles = 1000;

    ParticleToTarget();

    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::ParticleSystem> system;
    std::vector<engine::Particle> particles;
    std::vector<engine::Vec3> positions;  // world position of each particle when first seen
    int count = 0;
    std::function<void()> callback;
    bool play = false;
    engine::Ref<engine::SkeletonAnimation> animator;
    engine::SkeletonClip animationClipFirst;
    engine::SkeletonClip animationClipSecond;

    // Plays the burst clip that matches the alternating burst counter and shows the skeleton.
    void playParticleEffect();
    // Any active ParticleToTarget in the loaded scenes.
    static bool ParticleExists();

protected:
    void OnStarted() override;
    void OnActivated() override;
    void Update() override;

private:
    float _countZeroCount = 0;
    std::vector<engine::Particle> overflow_;  // the whole set, when there are more than kMaxParticles
};

}  // namespace Vorrendal
