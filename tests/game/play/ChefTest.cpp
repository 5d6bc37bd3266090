// The chef beside the launcher: aiming, shooting, the turn reactions (good, bad, the orb's plain
// return to idle), the end clips that no late reaction replaces, in a world of its own and in the
// level scene; the collected recipe's flight; and the firework, which stays still on its first
// enabling and plays on later ones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BubblePool.h"
#include "game/board/CollectableBubble.h"
#include "game/board/FxPool.h"
#include "game/board/GameState.h"
#include "game/board/ObjectPool.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/RecordLimit.h"
#include "game/play/Chef.h"
#include "game/play/CollectableAnimation.h"
#include "game/play/FireworkTrail.h"
#include "tests/game/play/LevelScreenFixture.h"
#include "tests/support/RecordedSounds.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;

// The chef stands in an otherwise empty world and is driven by direct calls, so what is tested
// here is his own choice of clips, without a turn, a score or an aim line behind it.
class ChefAlone : public ::testing::Test {
protected:
    ChefAlone() {
        chef = rig.World().CreateObject("Chef")->AddComponent<Chef>();
        // The animator is read only after the chef has had his first frame.
        rig.Step();
        skeleton = chef->animator.Get();
    }
    // Asked again at each check, so the loop flag read is that of the clip playing at that moment
    // and not of one already replaced.
    const engine::SkeletonAnimation::TrackEntry* Now() const { return skeleton->Current(0); }
    // Steps past the current clip's length.
    void PlayOut() { rig.StepSeconds(chef->ClipDuration(chef->CurrentClip()) + 0.05); }

    testing_support::TestRig rig;
    Chef* chef = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
};

TEST_F(ChefAlone, StartsIdleWithABadShotPending) {
    ASSERT_NE(skeleton, nullptr);
    // PlayOut and the waits in the level tests go by clip length, so each clip has to exist and
    // last longer than zero.
    for (const auto& [clip, seconds] : Chef::ClipTable()) {
        EXPECT_TRUE(skeleton->HasClip(clip)) << clip;
        EXPECT_GT(seconds, 0) << clip;
    }
    EXPECT_EQ(chef->CurrentClip(), chef->idle);
    EXPECT_TRUE(Now()->loop);
    // Bad is the default: a turn has to set something better before its reaction plays, or the
    // chef shows a bad shot.
    EXPECT_EQ(chef->reactionAnimation, chef->badShot);
}

TEST_F(ChefAlone, TheRecordOfReactionsKeepsOnlyTheLatest) {
    // More than three times the limit, so the record has to be trimmed on the way. Only the last
    // turn is a good shot, which lets back() tell whether the newest entry survived.
    const size_t turns = kRecordLimit * 3 + 5;
    for (size_t turn = 0; turn < turns; ++turn) {
        chef->reactionAnimation = turn + 1 == turns ? chef->goodShot : chef->badShot;
        chef->PlayShotReactionAnimation();
    }
    EXPECT_LE(chef->played.size(), kRecordLimit);
    // Trimming may drop several old entries at once but has to leave at least half the limit. Were
    // the limit 100, the 305 turns would leave between 50 and 100 entries.
    EXPECT_GE(chef->played.size(), kRecordLimit / 2);
    EXPECT_EQ(chef->played.back(), chef->goodShot);
}

TEST_F(ChefAlone, EachTurnPlaysItsPendingReactionOnceThenIdles) {
    struct Case {
        const char* name;
        std::string pending;
        std::string played;
    };
    // The same chef goes through all four cases, each starting from the idle loop that the case
    // before ended in. An empty pending name falls back to the bad shot.
    const Case cases[] = {
        {"the score rose", chef->goodShot, chef->goodShot},
        {"the score stayed", chef->badShot, chef->badShot},
        {"the orb took the shot", chef->idle, chef->idle},
        {"nothing set", "", chef->badShot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chef->reactionAnimation = c.pending;
        chef->PlayShotReactionAnimation();
        EXPECT_EQ(chef->CurrentClip(), c.played);
        // In the orb's case the reaction and the resting clip are both idle, so only the loop flag
        // tells the single play from the loop that follows it.
        EXPECT_FALSE(Now()->loop) << "played once";
        // Playing a reaction uses it up at once, when the clip starts and not when it ends, so a
        // good shot cannot carry over into the next turn.
        EXPECT_EQ(chef->reactionAnimation, chef->badShot) << "the next turn is a bad shot unless told";
        PlayOut();
        EXPECT_EQ(chef->CurrentClip(), chef->idle);
        EXPECT_TRUE(Now()->loop);
    }
}

TEST_F(ChefAlone, AimsAfterItsTransitionAndShootsThenLooksUp) {
    chef->PlayAimingAnimation();
    EXPECT_EQ(chef->CurrentClip(), chef->transitionIdleToAiming);
    // No call asks for the aiming clip itself: it follows the transition once that has played out,
    // and loops until something else is asked for.
    PlayOut();
    EXPECT_EQ(chef->CurrentClip(), chef->aiming);
    EXPECT_TRUE(Now()->loop);

    chef->PlayShootingAnimation();
    EXPECT_EQ(chef->CurrentClip(), chef->shooting);
    // A shot is never cut short by the aim line going away or coming back.
    chef->PlayIdleAnimation();
    // Neither call may be remembered for later either: when the shot has played out, the chef goes
    // on to lookingUp and not to idle or to the aim.
    chef->PlayAimingAnimation();
    EXPECT_EQ(chef->CurrentClip(), chef->shooting);
    PlayOut();
    EXPECT_EQ(chef->CurrentClip(), chef->lookingUp);
    // Looking up is not protected as the shot is, so idle takes over at once, without waiting for
    // a clip to end.
    chef->PlayIdleAnimation();
    EXPECT_EQ(chef->CurrentClip(), chef->idle);
}

TEST_F(ChefAlone, TheEndClipsOutlastLateReactions) {
    struct Case {
        bool isWin;
        std::string clip;
        bool loop;
    };
    // The lose case runs on the chef who still shows the win clip, so an end clip does give way to
    // another end clip, though not to a reaction.
    const Case cases[] = {{true, chef->win, false}, {false, chef->lose, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        chef->PlayGameOverReactionAnimation(c.isWin);
        EXPECT_EQ(chef->CurrentClip(), c.clip);
        EXPECT_EQ(Now()->loop, c.loop);
        chef->reactionAnimation = chef->goodShot;
        chef->PlayShotReactionAnimation();
        EXPECT_EQ(chef->CurrentClip(), c.clip) << "a late turn does not replace it";
        // The late reaction is still used up, although nothing of it was shown.
        EXPECT_EQ(chef->reactionAnimation, chef->badShot);
        // The win clip does not loop, so after this it has ended. It has to stay the current clip
        // all the same, with no fall back to idle as after a reaction.
        PlayOut();
        chef->PlayShotReactionAnimation();
        EXPECT_EQ(chef->CurrentClip(), c.clip) << "nor once it has played out";
    }
}

// ---------------------------------------------------------------------------------------------
// In the level scene

constexpr const char* kGreenOverRed = R"(
G G G G G G G G G G G
 R R R R R R R R R R
)";

// Opens the green over red board in the level scene. The red row is the lower one and meets the
// shot, while the green row above stays, so a single red burst does not win the level.
class ChefInTheLevel : public LevelScreenFixture {
protected:
    PictureLevel Level(ColorBubbleType shot, int shots = 5) const {
        PictureLevel level = PictureLevel::Of(kGreenOverRed, shots);
        level.colours = {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue};
        // Both bubbles of the starting pair get the same colour, so the first shot is known and
        // does not depend on a draw.
        level.startingPair = std::pair{shot, shot};
        return level;
    }
    // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
    void ShootUp() {
        ASSERT_TRUE(UntilPlayable());
        Click(AimPoint(90));
        ASSERT_TRUE(UntilTurnDone());
    }
};

TEST_F(ChefInTheLevel, ATurnsReactionFollowsTheScore) {
    // A match into the reds, and a blue shot that matches nothing. What a burst is worth comes
    // from the configuration, so the check is that the reaction follows the score either way.
    for (ColorBubbleType shot : {ColorBubbleType::Red, ColorBubbleType::Blue}) {
        SCOPED_TRACE(static_cast<int>(shot));
        OpenAndPlay({Level(shot)});
        Chef* chef = screen->chef.Get();
        ASSERT_NE(chef, nullptr);
        // Read before the shot, because the reaction depends on the change over the turn and not
        // on the score itself.
        const int before = logic->gameState->Score;
        ShootUp();
        // An ended game would show an end clip in place of the reaction, and the checks below
        // would not apply.
        ASSERT_FALSE(logic->gameHasEnded);
        const bool rose = logic->gameState->Score > before;
        if (shot == ColorBubbleType::Blue) {
            EXPECT_FALSE(rose);
        }
        ASSERT_EQ(chef->played.size(), 1u) << "one reaction per turn";
        EXPECT_EQ(chef->played.back(), rose ? chef->goodShot : chef->badShot);
        EXPECT_EQ(chef->reactionAnimation, chef->badShot);
        rig.StepSeconds(chef->ClipDuration(chef->played.back()) + 0.1);
        EXPECT_EQ(chef->CurrentClip(), chef->idle);
    }
}

TEST_F(ChefInTheLevel, TheWinningTurnsReactionDoesNotReplaceTheWinClip) {
    // Both rows are red and so is the shot, so the first burst clears the board and wins.
    PictureLevel level = PictureLevel::Of(R"(
R R R R R R R R R R R
 R R R R R R R R R R
)", 3);
    level.colours = {ColorBubbleType::Red};
    level.startingPair = std::pair{ColorBubbleType::Red, ColorBubbleType::Red};
    OpenAndPlay({level});
    Chef* chef = screen->chef.Get();
    ASSERT_NE(chef, nullptr);
    ASSERT_TRUE(UntilPlayable());
    Click(AimPoint(90));
    // Waits for the end of the game itself and not for the end of the turn, so the frames checked
    // below begin as the win is declared.
    ASSERT_TRUE(rig.StepUntil([&] { return logic->gameHasEnded; }, 600));
    const size_t reactions = chef->played.size();
    // Through the bonus bursts and up to the win popup, nothing takes the clip over.
    for (int i = 0; i < 4 * 60; ++i) {
        // 240 frames are four seconds at 60 a second. Checking after each one also catches a clip
        // that takes over briefly and then gives way again.
        rig.Step();
        if (chef->CurrentClip() != chef->win) FAIL() << "at frame " << i << ": " << chef->CurrentClip();
    }
    EXPECT_EQ(chef->played.size(), reactions);
    // A reaction that arrives after the end clip is not entered in the record, so with a single
    // shot played the record stays empty.
    EXPECT_TRUE(chef->played.empty()) << "the winning turn's own reaction came after the win clip";
}

// ---------------------------------------------------------------------------------------------
// The collected recipe

class RecipeEffect : public ::testing::Test {
protected:
    // The pool starts with no effects of its own, so the first GetObject has to make one. That
    // puts the effect's first activation in the test's hands.
    RecipeEffect() {
        pool = rig.World().CreateObject("RecipePool")->AddComponent<ObjectPool>();
        pool->Prefab = engine::Templates::Load("Board/Fx/CollectableParticle/Recipe");
    }
    int Collects() const { return sounds.Count(engine::AudioEvent::Kind::Play, "CollectRecipe"); }

    testing_support::TestRig rig;
    // The recorder is built from the rig's world. Members are initialised in the order they are
    // declared, so rig has to stay above it.
    testing_support::RecordedSounds sounds{rig.World()};
    ObjectPool* pool = nullptr;
};

TEST_F(RecipeEffect, TheFirstUseShowsNothingAndEveryLaterOneFliesSoundsAndGoesBack) {
    // A pool that grows hands the new effect out in its first activation: nothing shows or flies.
    engine::GameObject* effect = pool->GetObject();
    ASSERT_NE(effect, nullptr);
    auto* anim = effect->GetComponent<CollectableAnimation>();
    ASSERT_NE(anim, nullptr);
    engine::GameObject* sprite = anim->animSprite.Get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetComponent<engine::SpriteRenderer>()->Sprite(), "collectable/RecipeFlying");
    const engine::Vec3 at{-1, -3, 0};
    effect->SetPosition(at);
    // Longer than a whole flight, which takes 60 frames or one second, so a flight started by
    // mistake would have ended and sounded by now.
    rig.StepSeconds(1.5);
    EXPECT_FALSE(sprite->ActiveSelf());
    EXPECT_EQ(effect->Position(), at);
    EXPECT_EQ(Collects(), 0);
    EXPECT_TRUE(effect->ActiveSelf()) << "it does not put itself back";

    const engine::Vec3 end = AnimationConstants::recipeCollectableEnd;
    // Uses are counted from 2 because the first one above was silent. Before use n ends there have
    // been n - 2 sounds, and after it n - 1.
    for (int use = 2; use <= 3; ++use) {
        SCOPED_TRACE(use);
        pool->ReturnObject(effect);
        // Moved out of place on purpose, to show that being handed out again puts the sprite back
        // at its origin.
        sprite->SetLocalPosition({0.4f, 0.2f, 0});
        ASSERT_EQ(pool->GetObject(), effect);
        EXPECT_EQ(sprite->LocalPosition(), (engine::Vec3{0, 0, 0}));
        EXPECT_FALSE(sprite->ActiveSelf());
        // The place is set after GetObject, as the effect is already active, so the flight has to
        // start from where it stands then and not from where it was activated.
        effect->SetPosition(at);
        rig.Step(18);  // 0.3 s: shown and grown
        EXPECT_TRUE(sprite->ActiveSelf());
        EXPECT_NEAR(effect->LocalScale().x, 1.5f, 1e-3f);
        EXPECT_NEAR(engine::Distance(effect->Position(), at), 0, 1e-3f) << "it grows where it was put";
        // 18 + 41 = 59 frames; the single step below is the sixtieth, on which the sound, the
        // return to the pool and the final place and size all come together.
        rig.Step(41);  // to one frame before the end of the flight
        EXPECT_EQ(Collects(), use - 2);
        EXPECT_TRUE(effect->ActiveSelf());
        rig.Step();
        EXPECT_EQ(Collects(), use - 1);
        EXPECT_FLOAT_EQ(sounds.Events(engine::AudioEvent::Kind::Play).back().volume, 1.0f);
        EXPECT_FALSE(effect->ActiveSelf());
        EXPECT_EQ(pool->IdleCount(), 1);
        EXPECT_NEAR(engine::Distance(effect->Position(), end), 0, 1e-3f);
        EXPECT_NEAR(effect->LocalScale().x, 0.5f, 1e-3f);
    }
}

TEST_F(RecipeEffect, AFlightCutShortByItsReturnDoesNotReachItsNextUse) {
    engine::GameObject* effect = pool->GetObject();
    pool->ReturnObject(effect);  // as the pre-warm does
    ASSERT_EQ(pool->GetObject(), effect);
    // Half of the one second flight.
    rig.StepSeconds(0.5);
    pool->ReturnObject(effect);  // the level restarted under it
    ASSERT_EQ(pool->GetObject(), effect);
    // 0.5 + 0.6 = 1.1 s after the first flight began, but only 0.6 s into the second. A sound or a
    // return here could only come from the flight that was cut short.
    rig.StepSeconds(0.6);  // past the end of the first flight
    EXPECT_EQ(Collects(), 0);
    EXPECT_TRUE(effect->ActiveSelf());
    // Now 1.1 s into the second flight, which has to end exactly once.
    rig.StepSeconds(0.5);
    EXPECT_EQ(Collects(), 1);
    EXPECT_FALSE(effect->ActiveSelf());
}

// The level screen pre-warms its pools, so the first recipe a level collects already flies.
TEST_F(ChefInTheLevel, ARecipeCollectedInTheLevelFliesToTheGoalsAndSounds) {
    testing_support::RecordedSounds sounds{rig.World()};
    OpenAndPlay({Level(ColorBubbleType::Red)});
    ObjectPool* recipes = screen->BubblePool->GetCollectableBubblePool(CollectableBubbleType::Recipe);
    ObjectPool* effects = screen->FxPool->GetCollectableBubbleParticlePool(CollectableBubbleType::Recipe);
    ASSERT_NE(recipes, nullptr);
    ASSERT_NE(effects, nullptr);
    const int idle = effects->IdleCount();
    // An effect made on demand would be in its first activation and show nothing, so the pool has
    // to hold one that has been through it already.
    ASSERT_GT(idle, 0);
    // The recipe comes straight from its pool and not from the board, so its link to the logic and
    // its place are set by hand before it is destroyed.
    auto* recipe = recipes->GetObject()->GetComponent<CollectableBubble>();
    recipe->gameLogic = logic;
    recipe->GetGameObject()->SetPosition({0.5f, 1, 0});
    logic->DestroyBubble(recipe);
    // The effect is taken within the call to DestroyBubble, before any frame has passed.
    EXPECT_EQ(effects->IdleCount(), idle - 1);
    rig.StepSeconds(1.0);
    EXPECT_EQ(sounds.Count(engine::AudioEvent::Kind::Play, "CollectRecipe"), 1);
    EXPECT_EQ(effects->IdleCount(), idle);
}

// ---------------------------------------------------------------------------------------------
// The firework

class Firework : public ::testing::Test {
protected:
    Firework() {
        engine::World& world = rig.World();
        root = world.CreateObject("Firework");
        // Switched off before the component is added, so the first enabling happens in the test
        // and not while the fixture is being built.
        root->SetActive(false);
        trail = root->AddComponent<FireworkTrail>();
        // Pointers to the trail's own fields, so one loop can create each rocket with its burst
        // and store both in the trail.
        engine::Ref<engine::GameObject>* rockets[] = {&trail->greenGO, &trail->redGO, &trail->yellowGO};
        engine::Ref<engine::GameObject>* bursts[] = {&trail->greenEffect, &trail->redEffect, &trail->yellowEffect};
        for (int i = 0; i < 3; ++i) {
            *rockets[i] = world.CreateObject("Rocket", root);
            engine::GameObject* burst = world.CreateObject("Burst", root);
            burst->SetActive(false);
            *bursts[i] = burst;
        }
    }
    int Sounds(const char* clip) const { return sounds.Count(engine::AudioEvent::Kind::Play, clip); }

    testing_support::TestRig rig;
    testing_support::RecordedSounds sounds{rig.World()};
    engine::GameObject* root = nullptr;
    FireworkTrail* trail = nullptr;
};

TEST_F(Firework, TheFirstEnablingShowsNothingAndLaterOnesPlay) {
    // Away from the launch place, so a rocket put back to its start would show as a move.
    trail->greenGO->SetPosition({5, 5, 0});
    root->SetActive(true);
    // Longer than the whole show, whose last sound comes 4.0 s after the enabling.
    rig.StepSeconds(5.0);
    EXPECT_EQ(Sounds("FireCrackerLaunch") + Sounds("FireCrackerBlast"), 0);
    EXPECT_FLOAT_EQ(trail->greenGO->Position().y, 5.0f) << "nothing moved";

    root->SetActive(false);
    root->SetActive(true);
    const engine::Vec3 start{0, -12, 0};
    for (const auto& rocket : {trail->greenGO, trail->redGO, trail->yellowGO}) {
        EXPECT_FLOAT_EQ(rocket->Position().y, start.y);
    }
    for (const auto& burst : {trail->greenEffect, trail->redEffect, trail->yellowEffect}) {
        EXPECT_FALSE(burst->ActiveSelf());
    }
    // Just after the rockets have arrived at 2.0 s: each stands at the end of its path and all
    // three bursts are showing.
    rig.StepSeconds(2.1);
    EXPECT_NEAR(trail->greenGO->Position().y, 4.2f, 1e-3f);
    EXPECT_NEAR(trail->redGO->Position().x, -1.8f, 1e-3f);
    EXPECT_NEAR(trail->yellowGO->Position().x, 2.0f, 1e-3f);
    for (const auto& burst : {trail->greenEffect, trail->redEffect, trail->yellowEffect}) {
        EXPECT_TRUE(burst->ActiveSelf());
    }
    // 4.1 s in all, just past the last blast at 4.0 s.
    rig.StepSeconds(2.0);
    EXPECT_EQ(Sounds("FireCrackerLaunch"), 2);
    EXPECT_EQ(Sounds("FireCrackerBlast"), 7);
    std::vector<double> times;
    for (const auto& e : sounds.Events(engine::AudioEvent::Kind::Play)) times.push_back(e.time);
    ASSERT_EQ(times.size(), 9u);
    const double offsets[] = {1.2, 1.6, 1.8, 2.0, 2.4, 2.8, 3.2, 3.6, 4.0};
    // Times are compared from the first sound on, so the moment of enabling need not be known: the
    // second is due 1.6 - 1.2 = 0.4 s after it. One and a half frames are allowed for rounding to
    // frames.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[0], offsets[i] - offsets[0], 1.5 / 60.0) << i;
}

TEST_F(ChefInTheLevel, NothingInTheLevelSceneEnablesAFirework) {
    OpenAndPlay({Level(ColorBubbleType::Red)});
    EXPECT_TRUE(rig.World().FindObjectsOfType<FireworkTrail>(true).empty());
}

}  // namespace
