// The CPU particle system: emission, lifetimes, caller buffers, stop and clear, spaces and seeds.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using anim_test::AnimTest;
using engine::Particle;
using engine::ParticleSystem;
using engine::Vec3;

// Gives each test a system whose particle count is easy to predict. The rate is 0 and lives last
// 10 s, longer than these tests run, so unless a test changes that, the count moves only by the
// single burst of ten at time 0.
class ParticleTest : public AnimTest {
protected:
    // Bursts only, long lives, no movement unless asked.
    ParticleSystem* MakeSystem(const char* name = "Fx", engine::GameObject* parent = nullptr) {
        engine::GameObject* o = rig.World().CreateObject(name, parent);
        auto* p = o->AddComponent<ParticleSystem>();
        p->rateOverTime = 0;
        p->startLifetime = 10;
        p->startSpeed = 0;
        p->bursts = {{0, 10}};
        return p;
    }
};

// Each case runs a system of its own for a number of 1/60 s frames and compares its live count
// with the emission worked out by hand.
TEST_F(ParticleTest, BurstsAndTheRateEmitTheirCountsPerCycle) {
    struct Case {
        const char* what;
        std::vector<ParticleSystem::Burst> bursts;
        float rate;
        float duration;
        bool looping;
        int frames;
        int expected;
    };
    // Frame counts sit just off a burst's time: 29 frames are 0.483 s and 31 are 0.517 s, either
    // side of 0.5 s. For the repeating burst, 130 frames are 2.167 s, so a 1 s cycle bursts at
    // 0.1, 1.1 and 2.1 s, 3 x 4 = 12. The one-shot rate gives 20 x 0.5 = 10.
    const Case cases[] = {
        {"a burst at the start", {{0, 10}}, 0, 5, true, 1, 10},
        {"a later burst waits for its time", {{0, 10}, {0.5f, 5}}, 0, 5, true, 29, 10},
        {"a later burst at its time", {{0, 10}, {0.5f, 5}}, 0, 5, true, 31, 15},
        {"bursts repeat each loop", {{0.1f, 4}}, 0, 1, true, 130, 12},
        {"a one-shot cycle bursts once", {{0.1f, 4}}, 0, 1, false, 130, 4},
        {"a rate emits per second", {}, 20, 5, true, 60, 20},
        {"a one-shot rate stops with its cycle", {}, 20, 0.5f, false, 60, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* p = MakeSystem();
        p->bursts = c.bursts;
        p->rateOverTime = c.rate;
        p->duration = c.duration;
        p->looping = c.looping;
        rig.Step(c.frames);
        // A rate adds up fractions of a particle per frame, so rounding may put the last one a
        // frame early or late; bursts must match exactly.
        EXPECT_NEAR(p->ParticleCount(), c.expected, c.rate > 0 ? 1 : 0);
        // A looping system plays on; a one-shot plays only while its elapsed time is below its
        // duration, so 130 frames of a 1 s cycle leave it stopped.
        EXPECT_EQ(p->IsPlaying(), c.looping || c.frames * (1.0f / 60) < c.duration);
    }
}

TEST_F(ParticleTest, ParticlesExpireAtTheEndOfTheirLifetimeAndChangeOverIt) {
    ParticleSystem* p = MakeSystem();
    // Two values make a range, from which each particle draws its own lifetime.
    p->startLifetime = {0.5f, 1.0f};
    p->startSize = 2;
    p->sizeOverLifetime = {1, 0};
    p->startColor = engine::Color(1, 1, 1, 1);
    p->colorOverLifetime = {engine::Color(1, 1, 1, 1), engine::Color(1, 0, 0, 0)};
    // One short cycle, so no second burst can refill the system while the test waits for it to
    // empty.
    p->looping = false;
    p->duration = 0.1f;
    rig.Step(1);
    std::vector<Particle> buf(16);
    ASSERT_EQ(p->GetParticles(buf.data(), 16), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(buf[i].startLifetime, 0.5f);
        EXPECT_LE(buf[i].startLifetime, 1.0f);
    }
    // Now at 31 frames, 0.517 s, the shortest lives may be over, so the loop takes whatever is
    // left. At age 0.5 a particle has size 2 x 0.5 = 1 and green 0.5.
    rig.Step(30);
    for (const Particle& q : p->Particles()) {
        const float age = 1 - q.remainingLifetime / q.startLifetime;
        EXPECT_NEAR(p->CurrentSize(q), 2 * (1 - age), 1e-4);
        EXPECT_NEAR(p->CurrentColor(q).g, 1 - age, 1e-4);
    }
    // 62 frames are 1.033 s, past the longest possible life of 1 s. With the cycle over as well,
    // nothing can come any more and the system is no longer alive.
    rig.Step(31);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

// Covers the round trip through a caller's buffer: the copy is limited by the size passed in, and
// writing back replaces the live set.
TEST_F(ParticleTest, LiveParticlesCanBeReadChangedAndWrittenBack) {
    ParticleSystem* p = MakeSystem();
    rig.Step(1);
    std::vector<Particle> buf(4);
    EXPECT_EQ(p->GetParticles(buf.data(), 4), 4);  // the buffer bounds the copy
    buf.resize(10);
    ASSERT_EQ(p->GetParticles(buf.data(), 10), 10);
    for (int i = 0; i < 10; ++i) {
        // The index is stored as x so that each particle can be told apart after the write. A
        // speed of 60 units per second moves it 1 unit in one frame.
        buf[i].position = {static_cast<float>(i), 0, 0};
        buf[i].velocity = {0, 60, 0};
    }
    buf[3].remainingLifetime = 0;  // written back dead: it goes
    p->SetParticles(buf.data(), 10);
    EXPECT_EQ(p->ParticleCount(), 9);
    rig.Step(1);
    std::vector<Particle> again(10);
    ASSERT_EQ(p->GetParticles(again.data(), 10), 9);
    // With number 3 gone the rest close up in order, so slot 3 now holds the former number 4,
    // moved up by one frame's worth.
    EXPECT_FLOAT_EQ(again[3].position.x, 4);
    EXPECT_NEAR(again[3].position.y, 1, 1e-4);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOnWhileClearRemovesThemWithChildrenOrNot) {
    struct Case {
        const char* what;
        bool withChildren;
        bool clear;
        int parentLeft, childLeft;
        bool childPlaying;
    };
    const Case cases[] = {
        {"stop", true, false, 10, 10, false},
        {"stop and clear", true, true, 0, 0, false},
        {"stop and clear, this one only", false, true, 0, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* parent = MakeSystem("Parent");
        ParticleSystem* child = MakeSystem("Child", parent->GetGameObject());
        // The burst at 0.5 s is the probe: a stopped system never reaches it, while one that still
        // plays gains ten more.
        parent->bursts = child->bursts = {{0, 10}, {0.5f, 10}};
        rig.Step(1);
        parent->Stop(c.withChildren, c.clear);
        // 41 frames in all, 0.683 s. The child left playing has 10 + 10 = 20 particles by then.
        rig.Step(40);  // past the second burst: only a playing system makes it
        EXPECT_FALSE(parent->IsPlaying());
        EXPECT_EQ(parent->ParticleCount(), c.parentLeft);
        EXPECT_EQ(child->IsPlaying(), c.childPlaying);
        EXPECT_EQ(child->ParticleCount(), c.childLeft + (c.childPlaying ? 10 : 0));
        parent->Clear(true);
        EXPECT_EQ(child->ParticleCount(), 0);
        // The stopped systems start over and burst at time 0 again. The child that never stopped
        // is past both bursts, so after the clear it stays at 0.
        parent->Play(true);
        rig.Step(1);
        EXPECT_EQ(child->ParticleCount(), c.childPlaying ? 0 : 10);  // a playing one is not restarted
        parent->GetGameObject()->GetWorld().Destroy(parent->GetGameObject());
        rig.Step(1);
    }
}

// Pooled effects are hidden when done (or mid-cycle) and shown again for their next use.
TEST_F(ParticleTest, ShownAgainASystemThatPlaysOnActivationStartsAfresh) {
    struct Case {
        const char* what;
        bool playOnActivation;
        bool looping;
        float duration;
        int framesBeforeHiding;
        int countWhenShown;
        bool restarted;
    };
    // The 0.2 s one-shot is over after 30 frames, but its particles live 10 s, so all four cases
    // hide a system that still shows ten.
    const Case cases[] = {
        {"hidden mid-cycle", true, true, 5, 30, 10, true},
        {"hidden after its one-shot cycle ended", true, false, 0.2f, 30, 10, true},
        {"hidden in its first frame", true, true, 5, 1, 10, true},
        {"not played on activation: left as it was", false, true, 5, 30, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* p = MakeSystem();
        p->playOnActivation = c.playOnActivation;
        p->looping = c.looping;
        p->duration = c.duration;
        // Without play on activation it has to be started by hand, or there would be no particles
        // to leave as they were.
        if (!c.playOnActivation) p->Play(false);
        rig.Step(c.framesBeforeHiding);
        ASSERT_EQ(p->ParticleCount(), 10);
        p->GetGameObject()->SetActive(false);
        rig.Step(3);
        p->GetGameObject()->SetActive(true);
        rig.Step(1);
        // Ten again, not twenty: a restart that kept the old particles would show both bursts.
        EXPECT_EQ(p->ParticleCount(), c.countWhenShown);
        EXPECT_TRUE(p->IsPlaying());
        // The count is ten whether the system restarted or went on, so its clock and the
        // particles' remaining life tell the two apart. One that goes on is past 0.5 s, with lives
        // below 9.5 s.
        EXPECT_EQ(p->Time() < 0.1f, c.restarted);
        EXPECT_EQ(p->Particles().front().remainingLifetime > 9.9f, c.restarted) << "old particles are cleared";
        p->GetGameObject()->GetWorld().Destroy(p->GetGameObject());
        rig.Step(1);
    }
}

// Both emitters give birth at (5, 5, 0) and then move to (-5, 0, 0). With a point shape and no
// speed, any difference comes from the simulation space alone.
TEST_F(ParticleTest, WorldSpaceParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    ParticleSystem* local = MakeSystem("Local");
    ParticleSystem* world = MakeSystem("World");
    world->simulationSpace = ParticleSystem::Space::World;
    for (ParticleSystem* p : {local, world}) {
        p->shape = ParticleSystem::Shape::Point;
        p->bursts = {{0, 1}};
        p->GetGameObject()->SetPosition({5, 5, 0});
    }
    rig.Step(1);
    for (ParticleSystem* p : {local, world}) p->GetGameObject()->SetPosition({-5, 0, 0});
    rig.Step(1);
    EXPECT_EQ(world->WorldPosition(world->Particles().at(0)), Vec3(5, 5, 0));
    EXPECT_EQ(local->WorldPosition(local->Particles().at(0)), Vec3(-5, 0, 0));
}

TEST_F(ParticleTest, ShapesAimTheirParticlesAndGravityPullsThemDown) {
    struct Case {
        const char* what;
        ParticleSystem::Shape shape;
        float radius;
        float minY;  // lowest start direction allowed
        float maxDistance;
    };
    // The cosine of 25 degrees is about 0.906, so every direction in the cone has y above 0.9. A
    // minimum of -1 allows any direction, and a distance of 0 pins the point shape to its spot
    // whatever its radius.
    const Case cases[] = {
        {"a point sprays every way from one spot", ParticleSystem::Shape::Point, 3, -1, 0},
        {"a circle starts inside its radius", ParticleSystem::Shape::Circle, 3, -1, 3},
        {"a cone aims within its angle of up", ParticleSystem::Shape::Cone, 3, 0.9f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* p = MakeSystem();
        p->shape = c.shape;
        p->shapeRadius = c.radius;
        p->coneAngle = 25;
        // At speed 1 the velocity is the unit direction itself, so its y can be compared with the
        // limit directly.
        p->startSpeed = 1;
        p->bursts = {{0, 50}};
        rig.Step(1);
        for (const Particle& q : p->Particles()) {
            EXPECT_NEAR(q.velocity.Length(), 1, 1e-4);
            EXPECT_GE(q.velocity.y, c.minY);
            EXPECT_LE(q.position.Length(), c.maxDistance + 1e-4);
        }
        p->Clear();
    }
    ParticleSystem* falling = MakeSystem();
    falling->gravityModifier = 1;
    falling->bursts = {{0, 1}};
    // The first frame only emits the particle; the next 60 pull on it for one second, which gives
    // -9.81. One frame more or less would be off by about 0.16.
    rig.Step(61);
    EXPECT_NEAR(falling->Particles().at(0).velocity.y, -9.81f, 1e-3);
}

TEST_F(ParticleTest, TheSameSeedReplaysTheSameParticles) {
    std::vector<float> lifetimes[2];
    for (auto& out : lifetimes) {
        ParticleSystem* p = MakeSystem();
        // The seed is set before the first step, because the burst draws its random values there.
        p->SetRandomSeed(42);
        p->startLifetime = {1, 2};
        p->SetStartSize(0.25f);
        rig.Step(1);
        for (const Particle& q : p->Particles()) {
            out.push_back(q.startLifetime);
            EXPECT_FLOAT_EQ(q.startSize, 0.25f);
        }
    }
    EXPECT_EQ(lifetimes[0], lifetimes[1]);
    // Guards the comparison above: if every lifetime were the same, the two runs would match
    // without the seed doing anything.
    EXPECT_NE(lifetimes[0].front(), lifetimes[0].back());
}

}  // namespace
