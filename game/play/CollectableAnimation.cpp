/*
 * Flies a pooled object along a fixed path and hands it back to its pool at the end. Each
 * deactivation sets sfxPlayed and stops the flight, and an activation starts one only when that
 * flag is set, so the first activation stays hidden. The sprite is built switched off and is
 * switched on by the flight's first callback.
 */
#include "game/play/CollectableAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/board/PooledRef.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("CollectableAnimation: ");

}  // namespace

void CollectableAnimation::OnStarted() { pooledObject = GetComponent<PooledObject>(); }

void CollectableAnimation::OnActivated() {
    if (engine::GameObject* sprite = animSprite.Get()) {
        sprite->SetLocalPosition({0, 0, 0});
        sprite->SetActive(false);
    }
    if (sfxPlayed) collectAnim();
}

void CollectableAnimation::OnDeactivated() {
    sfxPlayed = true;
    // Back in its pool: the flight must not carry on with the object's next use.
    flight_.Kill();
    flight_ = engine::Sequence();
}

void CollectableAnimation::collectAnim() {
    engine::GameObject* self = GetGameObject();
    // The method is public, so a call during a flight must end that flight first; two would pull
    // the same object about.
    flight_.Kill();
    engine::PathOptions straight;
    straight.type = engine::PathType::Linear;
    engine::Sequence flight = engine::Sequence::Create();
    flight.SetTarget(self);
    flight.AppendCallback([sprite = animSprite] {
        if (engine::GameObject* s = sprite.Get()) s->SetActive(true);
    });
    flight.Append(engine::Tween::Scale(self, 1.5f, 0.3f));
    // The path and the joined shrink both follow the 0.3 s growth and last 0.7 s, so the last
    // callback comes 1.0 s after the start.
    flight.Append(engine::Tween::Path(
        self, {AnimationConstants::recipeCollectableMid, AnimationConstants::recipeCollectableEnd}, 0.7f, straight));
    flight.Join(engine::Tween::Scale(self, 0.5f, 0.7f));
    // The reference holds for this use of the object only, so a callback that comes after the
    // object went back does nothing.
    flight.AppendCallback([effect = PooledRef<CollectableAnimation>(this)] {
        CollectableAnimation* e = effect.Get();
        if (!e) return;
        SoundPlayer::PlaySoundFx("CollectRecipe", 1.0f);
        engine::GameObject* object = e->GetGameObject();
        // OnStarted normally fills in pooledObject; the lookup serves a flight that ends without
        // it.
        PooledObject* pooled = e->pooledObject ? e->pooledObject.Get() : e->GetComponent<PooledObject>();
        if (pooled && pooled->Pool) {
            PooledObject::ReturnToPool(object);
        } else {
            // Not from a pool: put it away all the same, so it stops showing.
            kLog.Warning("'" + object->Name() + "' has no pool");
            object->SetActive(false);
        }
    });
    flight_ = flight;
}

// The collected recipe's effect, in the effect pools by its collectable kind.
ENGINE_REGISTER_TEMPLATE("Board/Fx/CollectableParticle/Recipe", [] {
    engine::GameObject* root = engine::World::Current().CreateObject("CollectableAnimation_Recipe");
    auto* animation = root->AddComponent<CollectableAnimation>();
    engine::GameObject* sprite = BubbleTemplate::BuildSprite("animSprite", CollectableAnimation::kSprite,
                                                             BubbleTemplate::kOverlayOrder, root);
    sprite->SetActive(false);
    animation->animSprite = sprite;
    return root;
});

}  // namespace Vorrendal
