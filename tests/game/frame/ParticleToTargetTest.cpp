/*
 * Runs particle effects that are pulled towards a target object and checks that the particles
 * arrive, that the callback comes once and at the right frame, and that the effect can be used
 * again. The fixture builds a one-shot burst with the pull component on the same object, and its
 * callback records a count and the frame number. Tests then step the rig and compare frames or
 * measure distances in world space, so the same checks serve both simulation spaces.
 */
#include "game/frame/ParticleToTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestRig.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;
using testing_support::TestRig;
using Vorrendal::ParticleToTarget;

class PullToTarget : public ::testing::Test {
protected:
    // A one-shot burst of `count` particles living `lifetime` seconds, flying outwards fast.
    ParticleToTarget* MakeEffect(ParticleSystem::Space space, int count, float lifetime = 1.0f) {
        effect = rig.World().CreateObject("ExplosionFX");
        // Position, rotation and scale all differ from the defaults, so particle coordinates in
        // local space do not match world coordinates and a missing conversion would show up as a
        // wrong distance.
        effect->SetPosition({-4, 2, 0});
        effect->SetRotationZ(30);
        effect->SetLocalScale({2, 2, 1});
        system = effect->AddComponent<ParticleSystem>();
        system->looping = false;
        system->duration = 1;
        system->rateOverTime = 0;
        system->maxParticles = std::max(count, 1);
        // With a count of 0 there is no burst, and the rate is 0 too, so the effect stays empty
        // for its whole life.
        if (count > 0) system->bursts = {{0, count}};
        system->startLifetime = lifetime;
        system->startSpeed = 6;
        system->shape = ParticleSystem::Shape::Point;
        system->simulationSpace = space;
        auto* pull = effect->AddComponent<ParticleToTarget>();
        pull->Target = target;
        pull->callback = [this] {
            ++callbacks;
            callbackFrame = rig.Frame();
        };
        pull->play = true;
        return pull;
    }

    // The orb, moving right by a step every frame.
    void MoveTarget() { target->SetPosition(target->Position() + Vec3{0.1f, 0, 0}); }

    // Gives 0 when there are no particles, so a caller that looks for progress has to check the
    // particle count first.
    float FarthestFromTarget() const {
        float d = 0;
        for (const engine::Particle& p : system->Particles())
            d = std::max(d, engine::Distance(system->WorldPosition(p), target->Position()));
        return d;
    }

    void SetUp() override {
        target = rig.World().CreateObject("Orb");
        target->SetPosition({3, -5, 0});
    }

    TestRig rig;
    GameObject* target = nullptr;
    GameObject* effect = nullptr;
    ParticleSystem* system = nullptr;
    int callbacks = 0;
    uint64_t callbackFrame = 0;
};

TEST_F(PullToTarget, ParticlesFollowAMovingTargetAndCallBackOnceWhenTheyArrive) {
    for (ParticleSystem::Space space : {ParticleSystem::Space::World, ParticleSystem::Space::Local}) {
        SCOPED_TRACE(space == ParticleSystem::Space::World ? "world space" : "local space");
        callbacks = 0;
        ParticleToTarget* pull = MakeEffect(space, 12);
        const Vec3 targetStart = target->Position();
        const uint64_t start = rig.Frame();
        // Larger than any distance in this test, so the first measurement cannot count as moving
        // away.
        float lastDistance = 1e9f;
        bool closing = true;
        int seen = 0;
        for (int frame = 0; frame < 90 && callbacks == 0; ++frame) {
            MoveTarget();
            rig.Step();
            if (system->ParticleCount() == 0) continue;
            const float d = FarthestFromTarget();
            // From the frame after the burst, when the pull has placed them once.
            if (++seen > 2 && d >= lastDistance) closing = false;
            lastDistance = d;
        }
        EXPECT_TRUE(closing) << "every frame brings the particles nearer the target";
        ASSERT_EQ(callbacks, 1);
        EXPECT_FALSE(pull->play);
        // The last tenth of a one-second life: about 0.9 s after the burst.
        EXPECT_NEAR(static_cast<double>(callbackFrame - start), 56, 2);
        EXPECT_LT(FarthestFromTarget(), 2.0f) << "they end at the target where it is now";
        // At 0.1 a frame the target has moved about 5.6 by then, so aiming at its old place would
        // miss the limit of 2 above.
        EXPECT_GT(engine::Distance(target->Position(), targetStart), 5.0f);

        // Longer than the particles' one-second life, so a second callback at their death would be
        // seen too.
        rig.StepSeconds(1.5);
        EXPECT_EQ(callbacks, 1) << "called back once";
        rig.World().Destroy(effect);
        rig.Step();
        // Puts the target back so that the second space starts from the same distance.
        target->SetPosition(targetStart);
    }
}

TEST_F(PullToTarget, AnEffectWithoutParticlesCallsBackAfterHalfASecond) {
    MakeEffect(ParticleSystem::Space::World, 0);
    const uint64_t start = rig.Frame();
    rig.StepSeconds(1.0);
    ASSERT_EQ(callbacks, 1);
    // Half a second is 30 frames at sixty a second, and 30 to 32 are accepted.
    EXPECT_NEAR(static_cast<double>(callbackFrame - start), 31, 1);
}

TEST_F(PullToTarget, AnEffectTakenAgainFromItsPoolStartsItsWaitAfresh) {
    ParticleToTarget* pull = MakeEffect(ParticleSystem::Space::World, 0);
    rig.StepSeconds(1.0);
    ASSERT_EQ(callbacks, 1);

    // Back to the pool, then out again with a real burst.
    effect->SetActive(false);
    system->bursts = {{0, 6}};
    system->maxParticles = 6;
    effect->SetActive(true);
    // The callback leaves play false, so it has to be set again for each use.
    pull->play = true;
    const uint64_t reused = rig.Frame();
    rig.StepSeconds(1.5);
    ASSERT_EQ(callbacks, 2);
    // The empty wait would end after about 31 frames and the burst's after about 56, so a limit of
    // 45 tells the two apart.
    EXPECT_GT(callbackFrame - reused, 45u) << "it waits for its particles, not for the last use's empty time";
}

TEST_F(PullToTarget, OnlyTheFirstThousandParticlesArePulled) {
    MakeEffect(ParticleSystem::Space::World, 1200);
    // Halfway through the one-second life, so all 1200 particles are still there to be measured.
    rig.Step(30);
    const std::vector<engine::Particle>& all = system->Particles();
    ASSERT_EQ(all.size(), 1200u) << "the ones past the first thousand live on";
    const Vec3 goal = target->Position();
    int pulledNear = 0, leftFar = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const float d = engine::Distance(system->WorldPosition(all[i]), goal);
        // The effect starts 7 across and 7 down from the target, about 9.9 away, so a limit of 6
        // separates particles that were drawn in from those that were not.
        if (i < 1000 && d < 6) ++pulledNear;
        if (i >= 1000 && d > 6) ++leftFar;
    }
    EXPECT_EQ(pulledNear, 1000);
    EXPECT_EQ(leftFar, 200);
}

TEST_F(PullToTarget, ParticleExistsWhileAnyEffectIsActive) {
    EXPECT_FALSE(ParticleToTarget::ParticleExists());
    MakeEffect(ParticleSystem::Space::World, 3);
    EXPECT_TRUE(ParticleToTarget::ParticleExists());
    // No frame is stepped before the next check, so the answer has to change as soon as the object
    // is switched off.
    effect->SetActive(false);
    EXPECT_FALSE(ParticleToTarget::ParticleExists());
}

}  // namespace
