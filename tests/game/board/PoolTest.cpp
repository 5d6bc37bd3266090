// Object pools: hand-out order, returns, the handles of one use, growth, Reset's reach,
// self-returning effects, the activation order pooled components rely on, and the scene's pool
// groups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/board/AutoKillPooled.h"
#include "game/board/BubblePool.h"
#include "game/board/FxPool.h"
#include "game/board/ObjectPool.h"
#include "game/board/PoolBuilder.h"
#include "game/board/PooledObject.h"
#include "game/board/PooledRef.h"
#include "tests/game/board/BubblesFixture.h"
#include "tests/support/TestRig.h"

namespace {

using engine::GameObject;
using Vorrendal::AutoKillPooled;
using Vorrendal::ObjectPool;
using Vorrendal::PooledObject;

// Records its hooks, and whether its object already knew its pool when each ran.
std::vector<std::string> probeEvents;

// Its events go to one shared list without the object's name, so a test that reads the list must
// know which instance can be acting at each step.
struct Probe : engine::Component {
    void Note(const char* what) {
        // Expected lists use the plain words, so a hook that runs before PooledObject is on the
        // object fails the comparison by its suffix.
        const bool tagged = GetComponent<PooledObject>() != nullptr;
        probeEvents.push_back(std::string(what) + (tagged ? "" : " (untagged)"));
    }
    void OnCreated() override { Note("created"); }
    void OnActivated() override { Note("activated"); }
    void OnDeactivated() override { Note("deactivated"); }
};

// The path is what MakePool loads. The object is made in whichever world is current when the
// lambda runs.
ENGINE_REGISTER_TEMPLATE("Tests/Pool/Probe", [] {
    GameObject* o = engine::World::Current().CreateObject("Probe");
    o->AddComponent<Probe>();
    return o;
});
ENGINE_REGISTER_TEMPLATE("Tests/Pool/Effect", [] {
    GameObject* o = engine::World::Current().CreateObject("Effect");
    o->AddComponent<AutoKillPooled>();
    return o;
});

class PoolTest : public ::testing::Test {
protected:
    // The event list outlives a test while the fixture does not, so each test has to start by
    // emptying it.
    PoolTest() { probeEvents.clear(); }

    // Prefab and InitialSize must be set before Initialize, which makes the first instances from
    // them. With size 3 the pool starts with three idle objects, with 0 it starts empty.
    ObjectPool* MakePool(const char* path, int initialSize) {
        GameObject* o = rig.World().CreateObject(std::string("Pool ") + path);
        auto* pool = o->AddComponent<ObjectPool>();
        pool->Prefab = engine::Templates::Load(path);
        pool->InitialSize = initialSize;
        pool->Initialize();
        return pool;
    }

    // A new world for each test, so pools and timers do not carry over.
    testing_support::TestRig rig;
};

// Idle objects form a stack, and the order of returns decides who comes out next.
TEST_F(PoolTest, TheLastReturnedInstanceIsHandedOutFirst) {
    ObjectPool* pool = MakePool("Tests/Pool/Probe", 3);
    GameObject* a = pool->GetObject();
    GameObject* b = pool->GetObject();
    GameObject* c = pool->GetObject();
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf() && c->ActiveSelf());
    EXPECT_TRUE(a != b && b != c && a != c);
    // b goes on the stack first and a lands on top of it, so the next two calls give a, then b.
    pool->ReturnObject(b);
    pool->ReturnObject(a);
    EXPECT_EQ(pool->GetObject(), a);
    EXPECT_EQ(pool->GetObject(), b);
    EXPECT_EQ(pool->IdleCount(), 0);
}

// Starting from size 0 means that a is the only object that can be on the stack, so the count
// shows a double entry directly.
TEST_F(PoolTest, ASecondReturnLeavesTheObjectOnceOnTheStack) {
    ObjectPool* pool = MakePool("Tests/Pool/Probe", 0);
    GameObject* a = pool->GetObject();
    GameObject* holder = rig.World().CreateObject("grid");
    // Moved out of the pool first, so that the return has to bring it back under the pool's
    // object.
    a->SetParent(holder);
    a->SetPosition({2, 3, 0});
    pool->ReturnObject(a);
    pool->ReturnObject(a);
    EXPECT_EQ(pool->IdleCount(), 1);
    EXPECT_EQ(a->Parent(), pool->GetGameObject());
    EXPECT_EQ(a->Position(), (engine::Vec3{2, 3, 0}));  // the world placement is kept
    EXPECT_FALSE(a->ActiveSelf());
    // Were it stacked twice, the second call would hand out an object that is already in use.
    EXPECT_EQ(pool->GetObject(), a);
    EXPECT_NE(pool->GetObject(), a);  // handed out once: the next one is new
}

// A step waiting on one use of an object must not reach the object's next use.
TEST_F(PoolTest, AHandleForOneUseReadsEmptyOnceTheObjectWentBack) {
    ObjectPool* pool = MakePool("Tests/Pool/Probe", 1);
    GameObject* a = pool->GetObject();
    // The handle remembers the use that was running when it was made, not just the object.
    const Vorrendal::PooledRef<GameObject> first(a);
    // A handle to a component follows the use of the object that the component sits on.
    const Vorrendal::PooledRef<Probe> firstProbe(a->GetComponent<Probe>());
    EXPECT_EQ(first.Get(), a);
    EXPECT_EQ(firstProbe.Get(), a->GetComponent<Probe>());

    pool->ReturnObject(a);
    pool->ReturnObject(a);  // a second return ends nothing more
    EXPECT_EQ(first.Get(), nullptr);
    // The same object must come back here, otherwise the empty handles below would prove nothing
    // about reuse.
    ASSERT_EQ(pool->GetObject(), a);
    EXPECT_EQ(first.Get(), nullptr) << "the next use is not the one it was taken for";
    EXPECT_EQ(firstProbe.Get(), nullptr);
    const Vorrendal::PooledRef<GameObject> second(a);
    EXPECT_EQ(second.Get(), a);

    // Another pool taking the object in ends its use as well.
    ObjectPool* other = MakePool("Tests/Pool/Probe", 0);
    // The object is in use and belongs to the first pool; being taken in anywhere is enough to end
    // that use.
    other->ReturnObject(a);
    EXPECT_EQ(second.Get(), nullptr);

    // An object that never came from a pool reads as a plain handle does.
    GameObject* plain = rig.World().CreateObject("plain");
    const Vorrendal::PooledRef<GameObject> plainRef(plain);
    // Switching a plain object off does not count as giving it back. Its handle empties only once
    // the object is destroyed.
    plain->SetActive(false);
    EXPECT_EQ(plainRef.Get(), plain);
    rig.World().Destroy(plain);
    rig.Step();
    EXPECT_EQ(plainRef.Get(), nullptr);
    EXPECT_EQ(Vorrendal::PooledRef<GameObject>().Get(), nullptr);
}

// The instance made on demand hangs under the pool's object and is tagged with its pool, which its
// return and Reset rely on.
TEST_F(PoolTest, APoolOfInitialSizeZeroMakesItsFirstInstanceOnDemand) {
    ObjectPool* pool = MakePool("Tests/Pool/Probe", 0);
    EXPECT_EQ(pool->GetGameObject()->ChildCount(), 0);
    GameObject* a = pool->GetObject();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool->GetGameObject()->ChildCount(), 1);
    EXPECT_EQ(a->GetComponent<PooledObject>()->Pool.Get(), pool);
}

// Wings know "activated once before" only because the pre-warm activation happens in the call.
TEST_F(PoolTest, ActivationOrderOfPreWarmedAndGrownInstances) {
    ObjectPool* pool = MakePool("Tests/Pool/Probe", 1);
    // All three events are there as soon as MakePool returns, with no frame stepped. A pre-warmed
    // object has thus been activated once before its first real use.
    EXPECT_EQ(probeEvents, (std::vector<std::string>{"created", "activated", "deactivated"}));
    probeEvents.clear();
    pool->GetObject();  // the pre-warmed one
    EXPECT_EQ(probeEvents, (std::vector<std::string>{"activated"}));
    probeEvents.clear();
    // The stack is empty by now, so the pool grows. No deactivation comes in between: a grown
    // object's first activation is already its first use, unlike that of a pre-warmed one.
    GameObject* grown = pool->GetObject();  // a new one, handed out in its first activation
    EXPECT_EQ(probeEvents, (std::vector<std::string>{"created", "activated"}));
    EXPECT_TRUE(grown->ActiveInHierarchy());
}

// Five objects each differ in one respect: direct child, deeper child, moved out of the pool,
// owned by another pool, and already idle. Reset has to check place, owner and active state
// together.
TEST_F(PoolTest, ResetReturnsOnlyItsActiveInstancesStillUnderThePool) {
    ObjectPool* pool = MakePool("Tests/Pool/Probe", 0);
    ObjectPool* other = MakePool("Tests/Pool/Probe", 0);
    GameObject* direct = pool->GetObject();
    GameObject* nested = pool->GetObject();
    GameObject* holder = rig.World().CreateObject("holder", pool->GetGameObject());
    nested->SetParent(holder);  // deeper under the pool
    GameObject* elsewhere = pool->GetObject();
    elsewhere->SetParent(rig.World().CreateObject("grid"));
    GameObject* foreign = other->GetObject();
    foreign->SetParent(pool->GetGameObject());  // under the pool, but another pool's
    // Nothing has been returned yet, so this is a fifth object and not one of those above.
    // Returning it makes the idle count 1 before Reset.
    GameObject* idle = pool->GetObject();
    pool->ReturnObject(idle);

    pool->Reset();
    EXPECT_FALSE(direct->ActiveSelf());
    EXPECT_FALSE(nested->ActiveSelf());
    // Reset brings it back directly under the pool, not under the holder where it was found.
    EXPECT_EQ(nested->Parent(), pool->GetGameObject());
    EXPECT_TRUE(elsewhere->ActiveSelf());
    EXPECT_TRUE(foreign->ActiveSelf());
    // One was idle before and two came back, which makes 3. A higher count would mean that idle
    // was stacked again.
    EXPECT_EQ(pool->IdleCount(), 3);  // idle, direct and nested, each once
}

TEST_F(PoolTest, AnAutoKilledEffectGoesBackTwoSecondsAfterEachActivation) {
    ObjectPool* pool = MakePool("Tests/Pool/Effect", 1);
    GameObject* fx = pool->GetObject();
    EXPECT_FLOAT_EQ(fx->GetComponent<AutoKillPooled>()->Delay, 2.0f);
    // The steps bracket the delay of 2 seconds: still shown at 1.9, gone by 2.05.
    rig.StepSeconds(1.9);
    EXPECT_TRUE(fx->ActiveSelf());
    rig.StepSeconds(0.15);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), 1);

    // Used again: it counts from its new activation.
    EXPECT_EQ(pool->GetObject(), fx);
    rig.StepSeconds(1.0);
    // Switching it off and on restarts the wait. After the next 1.9 seconds it has been out for
    // 2.9 in all, so a countdown left over from the first activation would have ended it already.
    fx->SetActive(false);
    fx->SetActive(true);
    rig.StepSeconds(1.9);
    EXPECT_TRUE(fx->ActiveSelf());
    rig.StepSeconds(0.15);
    EXPECT_FALSE(fx->ActiveSelf());
}

// Prefab stays unset. The pre-warming of two and the later request must both come to nothing
// without a crash, and the log says why.
TEST_F(PoolTest, APoolWithoutATemplateLogsAndMakesNothing) {
    GameObject* o = rig.World().CreateObject("broken");
    auto* pool = o->AddComponent<ObjectPool>();
    pool->InitialSize = 2;
    pool->Initialize();
    EXPECT_EQ(pool->GetObject(), nullptr);
    EXPECT_EQ(pool->IdleCount(), 0);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "has no template"));
}

// ---- The scene's pool groups ----

using bubbles_tests::BubblesFixture;
using PoolGroupTest = BubblesFixture;

// Every value the game may ask for has a pool whose template makes something.
TEST_F(PoolGroupTest, TheBuilderFillsEveryEntry) {
    // A failed ASSERT leaves just this lambda, so the remaining pools are still checked. It needs
    // a function that returns void, which is why check gives no result.
    const auto check = [](ObjectPool* pool, const std::string& what) {
        ASSERT_NE(pool, nullptr) << what;
        EXPECT_TRUE(pool->Prefab.IsValid()) << what;
        GameObject* made = pool->GetObject();
        ASSERT_NE(made, nullptr) << what;
        // Handing the object back ends its use before the next pool is checked.
        pool->ReturnObject(made);
    };
    for (auto v : Vorrendal::kAllColorBubbleTypes) {
        check(bubblePool->GetColorBubblePool(v), "colour " + std::string(ToString(v)));
        // Read straight from the array, with the enum value as the index, so the colour values
        // have to match the order of the entries.
        check(fxPool->ColorBubbleParticlePools[static_cast<size_t>(v)].Get(), "particle " + std::string(ToString(v)));
    }
    for (auto v : Vorrendal::kAllSpecialBubbleTypes) {
        check(bubblePool->GetBoosterBubblePool(v), "special " + std::string(ToString(v)));
        check(fxPool->GetBoosterBubbleParticlePool(v), "special fx " + std::string(ToString(v)));
    }
    for (auto v : Vorrendal::kAllBlockerBubbleTypes) {
        check(bubblePool->GetBlockerBubblePool(v), "blocker " + std::string(ToString(v)));
        check(fxPool->GetBlockerBubbleParticlePool(v), "blocker fx " + std::string(ToString(v)));
    }
    for (auto v : Vorrendal::kAllCollectableBubbleTypes) {
        check(bubblePool->GetCollectableBubblePool(v), "collectable");
        check(fxPool->GetCollectableBubbleParticlePool(v), "collectable fx");
    }
    // CoverType::None has no pool, as the next test shows, so this loop relies on the list leaving
    // it out.
    for (auto v : Vorrendal::kAllCoverTypes) {
        check(bubblePool->GetCoverPool(v), "cover " + std::string(ToString(v)));
        check(fxPool->GetCoverParticlePool(v), "cover fx " + std::string(ToString(v)));
    }
    check(bubblePool->LeafPool.Get(), "leaf");
    // The list holds addresses, so the pool handles are looked at in place and not copied.
    for (const auto* single : {&fxPool->LeafParticlePool, &fxPool->EnergyBubblePool, &fxPool->ColorBombTrailBubblePool,
                               &fxPool->Gratification1, &fxPool->Gratification2, &fxPool->Gratification3,
                               &fxPool->WinFX, &fxPool->ExplosionFX, &fxPool->BubbleBurst1, &fxPool->BubbleBurst2})
        check(single->Get(), "single effect");
    EXPECT_FALSE(rig.HasLog(engine::LogLevel::Error, ""));
}

TEST_F(PoolGroupTest, AValueWithoutAPoolIsLoggedAndGivesNothing) {
    struct Case {
        ObjectPool* got;
        const char* line;
    };
    // The getters run while this table is being filled, so every message is logged before the loop
    // starts. Each is called once, hence the count of 1. A value cast from 9 has no name and is
    // logged as its number.
    const Case cases[] = {
        {bubblePool->GetCoverPool(Vorrendal::CoverType::None), "Missing pool: CoverPools None"},
        {bubblePool->GetColorBubblePool(static_cast<Vorrendal::ColorBubbleType>(9)), "Missing pool: ColorBubblePools 9"},
        {bubblePool->GetPurchasableBoosterBubblePool(static_cast<Vorrendal::IGBBubbleType>(9)),
         "Missing pool: InGameBoosterBubblePools 9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, nullptr) << c.line;
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, c.line), 1) << c.line;
    }
}

// Every effect goes back to its pool by itself.
TEST_F(PoolGroupTest, EveryEffectReturnsItselfToItsPool) {
    std::vector<ObjectPool*> effects;
    // Gathered from the object tree and not by name, so an effect pool added under fxPool later is
    // covered without a change here.
    for (ObjectPool* pool : fxPool->GetGameObject()->GetComponentsInChildren<ObjectPool>(true)) effects.push_back(pool);
    // With no pools the loops below would pass without testing anything.
    ASSERT_FALSE(effects.empty());
    std::vector<GameObject*> shown;
    // All effects are started before time moves, so a single wait covers them together.
    for (ObjectPool* pool : effects) shown.push_back(pool->GetObject());
    // Sets the upper limit for an effect's life: one that stays longer than 3.1 seconds fails
    // here, and its pool's name is printed.
    rig.StepSeconds(3.1);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_FALSE(shown[i]->ActiveSelf()) << effects[i]->GetGameObject()->Name();
}

}  // namespace
