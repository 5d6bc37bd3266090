// Explosion effects and the least special bubbles and blockers: which effect a bursting
// bubble shows and where, which clip a burst plays, effects returning themselves, and the
// specials' and wings' per-use state.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/CallRecording.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/board/BlastEffects.h"
#include "game/board/BlockerBubble.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/Leaf.h"
#include "game/board/PooledObject.h"
#include "game/board/SBColorBomb.h"
#include "game/board/SBDirectionalLineBlast.h"
#include "game/board/SBFireCracker.h"
#include "game/board/SkeletalBubbleExplosion.h"
#include "game/board/SpecialBubble.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/board/BubblesFixture.h"

namespace {

using bubbles_tests::BubblesFixture;
using engine::GameObject;
using Vorrendal::BlockerBubbleType;
using Vorrendal::Bubble;
using Vorrendal::ColorBubbleType;
using Vorrendal::GameLogic;
using Vorrendal::ObjectPool;
using Vorrendal::SpecialBubbleType;

using EffectsTest = BubblesFixture;

// The effects active under a pool, most recently handed out last.
std::vector<GameObject*> Shown(ObjectPool* pool) {
    std::vector<GameObject*> out;
    // Idle objects may sit under the pool as well, but inactive, so the ActiveSelf test is what
    // separates effects on show from those waiting. Only direct children are looked at.
    for (GameObject* child : pool->GetGameObject()->Children())
        if (child->ActiveSelf()) out.push_back(child);
    return out;
}

TEST_F(EffectsTest, EachKindShowsItsEffectAtItsPosition) {
    GameObject* special = bubblePool->GetBoosterBubblePool(SpecialBubbleType::TintBomb)->GetObject();
    struct Case {
        const char* name;
        GameObject* bubble;
        ObjectPool* effects;
    };
    // The colour row expects BubbleBurst1, the pool for a burst count of 0 outside the end
    // sequence. Nothing here sets the count or the flag, so the row depends on the state the test
    // starts in.
    const Case cases[] = {
        {"colour in play", factory->CreateBubbleWithColor(ColorBubbleType::Purple), fxPool->BubbleBurst1.Get()},
        {"iron", bubblePool->GetBlockerBubblePool(BlockerBubbleType::IronBubble)->GetObject(),
         fxPool->BlockerBubbleParticlePools[0].Get()},
        {"recipe", bubblePool->GetCollectableBubblePool(Vorrendal::CollectableBubbleType::Recipe)->GetObject(),
         fxPool->CollectableBubbleParticlePools[0].Get()},
        {"tint bomb", special, fxPool->BoosterBubbleParticlePools[4].Get()},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // x grows before it is used, so the four bubbles stand at x = 1, 2, 3 and 4. With a
        // different place for each, an effect shown at a fixed or earlier position would fail.
        c.bubble->SetPosition({x += 1, -2, 0});
        c.bubble->GetComponent<Bubble>()->ShowExplosionFx(fxPool);
        const auto shown = Shown(c.effects);
        // The size has to hold before shown[0] is read; ASSERT leaves the test here instead of
        // indexing an empty vector.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->Position(), (engine::Vec3{x, -2, 0}));
    }
}

TEST_F(EffectsTest, ColourBurstsAlternateInPlayAndUseTheColoursOwnAtTheEnd) {
    struct Case {
        int burstCount;
        bool endSequence;
        ObjectPool* expected;
    };
    // In play the count picks the pool: 0 gives BubbleBurst1 and 1 gives BubbleBurst2, whatever
    // the colour. In the end sequence the count no longer matters, and purple gets its own pool,
    // at index 3, both times.
    const Case cases[] = {
        {0, false, fxPool->BubbleBurst1.Get()},
        {1, false, fxPool->BubbleBurst2.Get()},
        {0, true, fxPool->ColorBubbleParticlePools[3].Get()},
        {1, true, fxPool->ColorBubbleParticlePools[3].Get()},
    };
    for (const Case& c : cases) {
        // The count is static, so it belongs to no one GameLogic and keeps its value until
        // something writes it again. Each row therefore sets both the count and the flag.
        GameLogic::burstBubbleCount = c.burstCount;
        logic->isPlayingEndGameSequence = c.endSequence;
        EXPECT_EQ(fxPool->GetColorBubbleParticlePool(ColorBubbleType::Purple), c.expected)
            << c.burstCount << " " << c.endSequence;
    }
}

TEST_F(EffectsTest, ABurstPlaysTheClipOfItsTurnOnceAndGoesBackWhenItEnds) {
    struct Case {
        int burstCount;
        bool endSequence;
        const char* clip;
    };
    const Case cases[] = {
        {0, false, "Burst1"},
        {1, false, "Burst2"},
        {0, true, "EndSequence"},
        {1, true, "EndSequence"},
    };
    // All four cases draw from the BubbleBurst2 pool, even the one expecting "Burst1". This shows
    // that the clip follows the count and the flag, not the pool the burst came from.
    ObjectPool* pool = fxPool->BubbleBurst2.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Both values must be set before GetObject, because the clip is already expected to be
        // playing when the burst is handed out. No other call starts it.
        GameLogic::burstBubbleCount = c.burstCount;
        logic->isPlayingEndGameSequence = c.endSequence;
        GameObject* burst = pool->GetObject();
        const auto* entry = burst->GetComponent<engine::SkeletonAnimation>()->Current(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->clip, c.clip);
        EXPECT_FALSE(entry->loop);
        // The effect's own duration drives the timing: 0.05 s before the end the burst must still
        // be active, and the next 0.1 s carries it 0.05 s past the end, where it must have
        // returned itself. That also leaves the pool ready for the next case.
        const float length = burst->GetComponent<Vorrendal::BlastEffects>()->animationBlast.duration;
        rig.StepSeconds(length - 0.05);
        EXPECT_TRUE(burst->ActiveSelf());
        rig.StepSeconds(0.1);
        EXPECT_FALSE(burst->ActiveSelf());
    }
}

TEST_F(EffectsTest, ABurstWithoutAValidSkeletonPlaysNothing) {
    engine::AnimationCallRecording recording;  // so that "nothing played" is seen, not assumed
    GameObject* burst = fxPool->BubbleBurst1->GetObject();
    auto* skeleton = burst->GetComponent<engine::SkeletonAnimation>();
    // The burst goes back before its skeleton is stripped, so that the GetObject below is a new
    // use which finds no clips.
    fxPool->BubbleBurst1->ReturnObject(burst);
    skeleton->ClearClips();
    skeleton->ClearTracks();
    // The first use may have left calls in the history. Clearing it last means that anything found
    // at the end was recorded by the second use.
    skeleton->ClearHistory();
    // The same object has to come back, otherwise the history checked next would belong to a burst
    // that was not handed out.
    EXPECT_EQ(fxPool->BubbleBurst1->GetObject(), burst);
    EXPECT_TRUE(skeleton->History().empty());
}

// ---- Specials ----

TEST_F(EffectsTest, EverySpecialIsResolvedByResolvingAndUnresolvedOnItsNextUse) {
    Vorrendal::Level level(3, 11);
    for (auto type : {SpecialBubbleType::Bomb, SpecialBubbleType::HorizontalBomb, SpecialBubbleType::DirectionalLineBlast,
                      SpecialBubbleType::FireCrackers, SpecialBubbleType::TintBomb, SpecialBubbleType::ColorBomb}) {
        SCOPED_TRACE(std::string(ToString(type)));
        ObjectPool* pool = bubblePool->GetBoosterBubblePool(type);
        auto* special = pool->GetObject()->GetComponent<Vorrendal::SpecialBubble>();
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(special->Type, type);
        EXPECT_FALSE(special->isResolved);
        special->Resolve(level, nullptr);
        EXPECT_TRUE(special->isResolved);
        // The pointer stays usable after the return because the pool keeps the object. Getting the
        // same object back matters: only then does the last check read a special that is in use
        // again, with its flag cleared on the way through the pool.
        pool->ReturnObject(special->GetGameObject());
        EXPECT_EQ(pool->GetObject(), special->GetGameObject());
        EXPECT_FALSE(special->isResolved);
    }
}

TEST_F(EffectsTest, FireCrackersHideOnResolvingAndComeBackWholeWithTheirRocketsAway) {
    Vorrendal::Level level(3, 11);
    ObjectPool* pool = bubblePool->GetBoosterBubblePool(SpecialBubbleType::FireCrackers);
    GameObject* o = pool->GetObject();
    auto* cracker = o->GetComponent<Vorrendal::SBFireCracker>();
    // The rest of the test indexes rockets[1], so a wrong count must stop it here.
    ASSERT_EQ(cracker->rockets.size(), 3u);
    cracker->Resolve(level, nullptr);
    EXPECT_FALSE(cracker->GOSpriteRenderer->ActiveSelf());
    EXPECT_TRUE(cracker->Resolve(level, nullptr).empty());  // a second resolution takes nothing
    // Rocket 1 is left active and away from its cracker, as if the object were returned in
    // mid-flight. The next use has to undo both.
    cracker->rockets[1]->SetActive(true);
    cracker->rockets[1]->SetPosition({4, 4, 0});
    pool->ReturnObject(o);
    // Giving the idle object a place of its own lets the final check tell rockets gathered at the
    // cracker from one left where it was put above.
    o->SetPosition({1, 2, 0});
    pool->GetObject();
    EXPECT_TRUE(cracker->GOSpriteRenderer->ActiveSelf());
    for (const auto& rocket : cracker->rockets) {
        EXPECT_FALSE(rocket->ActiveSelf());
        EXPECT_EQ(rocket->Position(), (engine::Vec3{1, 2, 0}));
    }
}

TEST_F(EffectsTest, ALineBlastShowsItsArrowNotItsPlaneOnEveryUse) {
    ObjectPool* pool = bubblePool->GetBoosterBubblePool(SpecialBubbleType::DirectionalLineBlast);
    GameObject* o = pool->GetObject();
    auto* blast = o->GetComponent<Vorrendal::SBDirectionalLineBlast>();
    // Both parts are set to the opposite of what a fresh blast shows, so the checks pass only if
    // the next use sets each of them again.
    blast->GOArrow->SetActive(false);
    blast->GOPlane->SetActive(true);
    pool->ReturnObject(o);
    pool->GetObject();
    EXPECT_TRUE(blast->GOArrow->ActiveSelf());
    EXPECT_FALSE(blast->GOPlane->ActiveSelf());
}

TEST_F(EffectsTest, AColourBombDrawsATrailToEachBubbleItTook) {
    Vorrendal::Level level(3, 11);
    GameObject* o = bubblePool->GetBoosterBubblePool(SpecialBubbleType::ColorBomb)->GetObject();
    o->SetPosition({1, 1, 0});
    auto* bomb = o->GetComponent<Vorrendal::SBColorBomb>();
    bomb->Resolve(level, nullptr);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Resolving color bomb 1"));
    GameObject* target = factory->CreateBubbleWithColor(ColorBubbleType::Blue);
    target->SetPosition({3, 2, 0});
    // The target is never placed in the level, so Resolve cannot have found it; it is added to the
    // bomb's list by hand. With it the bomb shows two trails, one ending at its own position and
    // one at the target.
    bomb->bubbles.emplace_back(target->GetComponent<Bubble>());
    bomb->ShowExplosionFx(fxPool);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Showing explosion"));
    const auto trails = Shown(fxPool->ColorBombTrailBubblePool.Get());
    ASSERT_EQ(trails.size(), 2u);
    EXPECT_EQ(trails[0]->Position(), (engine::Vec3{1, 1, 0}));  // both start at the bomb
    EXPECT_EQ(trails[1]->Position(), (engine::Vec3{1, 1, 0}));
    // By 0.35 s both trails must have arrived. Their end points are searched for in either order,
    // so the test does not fix which trail goes where.
    rig.StepSeconds(0.35);
    std::vector<engine::Vec3> ends{trails[0]->Position(), trails[1]->Position()};
    EXPECT_NE(std::find(ends.begin(), ends.end(), engine::Vec3{1, 1, 0}), ends.end());  // the bomb's own
    EXPECT_NE(std::find(ends.begin(), ends.end(), engine::Vec3{3, 2, 0}), ends.end());
}

// ---- Wings ----

TEST_F(EffectsTest, WingsIdleFromTheirSecondActivationOnAndStartGrounded) {
    ObjectPool* pool = bubblePool->GetBlockerBubblePool(BlockerBubbleType::FlyingBubble);
    GameObject* o = pool->GetObject();  // pre-warmed: its first activation was in the pool
    auto* wings = o->GetComponent<Vorrendal::BlockerFlyingBubble>();
    EXPECT_TRUE(wings->isInitializationCompleted);
    EXPECT_FALSE(wings->shouldFlyToNewLocation);
    EXPECT_FALSE(wings->isFlyingToNewLocation);
    const auto* entry = wings->animator->Current(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->clip, "Idle");
    EXPECT_TRUE(entry->loop);

    // A wings object made on demand is in its first activation: no idle yet.
    pool->InitialSize = 0;
    while (pool->IdleCount() > 0) pool->GetObject();
    // With the idle objects drained above, this call has to make a new one. Its set-up is
    // complete, yet track 0 is empty, unlike the pre-warmed wings, which were already idling.
    auto* fresh = pool->GetObject()->GetComponent<Vorrendal::BlockerFlyingBubble>();
    EXPECT_TRUE(fresh->isInitializationCompleted);
    EXPECT_EQ(fresh->animator->Current(0), nullptr);
}

TEST_F(EffectsTest, WingsLeaveTheDrawingOrderOfABubbleWithoutColourAlone) {
    GameObject* iron = bubblePool->GetBlockerBubblePool(BlockerBubbleType::IronBubble)->GetObject();
    factory->AddFlyingWings(iron->GetComponent<Bubble>());
    // The same call lifts a colour bubble's sprite to order 3, as FactoryTest checks; iron has no
    // colour and stays at 1.
    EXPECT_EQ(iron->GetComponent<Bubble>()->spriteRenderer->SortingOrder(), 1);
}

// ---- Leaves ----

TEST_F(EffectsTest, ADestroyedLeafWaitsThenPutsItsFaceBackAndReturns) {
    ObjectPool* pool = bubblePool->LeafPool.Get();
    GameObject* o = pool->GetObject();
    auto* leaf = o->GetComponent<Vorrendal::Leaf>();
    // The face is put out of its resting state, mouth doubled and tears hidden, so that its being
    // put back can be seen.
    leaf->mouth->SetLocalScale({2, 2, 1});
    leaf->tears->SetActive(false);
    o->SetPosition({0.5f, 0.5f, 0});
    leaf->PlayParticleFx();
    EXPECT_EQ(Shown(fxPool->LeafParticlePool.Get()).size(), 1u);
    leaf->Destroy();
    // Destroy only starts a wait. The leaf must still be active after 1.9 s and gone after 2.05 s,
    // so the wait has to end between the two.
    rig.StepSeconds(1.9);
    EXPECT_TRUE(o->ActiveSelf());
    rig.StepSeconds(0.15);
    EXPECT_FALSE(o->ActiveSelf());
    // The leaf can still be read here because it was returned to its pool, not deleted.
    EXPECT_EQ(leaf->mouth->LocalScale(), engine::Vec3::One());
    EXPECT_TRUE(leaf->tears->ActiveSelf());
    EXPECT_TRUE(leaf->animator->IsTriggerSet("Reset"));
}

}  // namespace
