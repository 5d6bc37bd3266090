#include "game/board/Falling.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleCover.h"
#include "game/board/BubbleFallHelper.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/PooledObject.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Falling: ");

}  // namespace

void Falling::OnCreated() {
    engine::GameObject* self = GetGameObject();
    if (self->ChildCount() > 0) spriteRenderer = self->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    circleCollider = GetComponent<engine::CircleCollider2D>();
    body = self;
    bubble = GetComponent<Bubble>();
    collectableBubble = GetComponent<CollectableBubble>();
    collectable = static_cast<bool>(collectableBubble);
}

void Falling::OnActivated() {
    if (collectable) {
        if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetEnabled(true);
        if (engine::GameObject* anim = animSprite.Get()) anim->SetActive(false);
    }
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) {
        engine::Color color = renderer->GetColor();
        color.a = 1;
        renderer->SetColor(color);
    }
    if (engine::CircleCollider2D* collider = circleCollider.Get()) collider->SetEnabled(true);
}

void Falling::OnDeactivated() {
    // Back in the pool: the flight must not reach whoever takes this object next.
    flight_.Kill();
    flight_ = engine::TweenHandle();
    falling_ = false;
}

void Falling::Fall(Level* level, bool showscore, float delay) {
    Bubble* self = bubble.Get();
    if (self && self->isFlyingBubble) {
        flyToNewLocation(level);
        return;
    }
    if (collectable) {
        if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetEnabled(false);
        if (engine::GameObject* anim = animSprite.Get()) anim->SetActive(true);
    }
    if (engine::CircleCollider2D* collider = circleCollider.Get()) collider->SetEnabled(false);
    falling_ = true;
    DropBubble();
    if (GetGameObject()->ActiveInHierarchy()) StartRoutine(AutoDestroy(showscore, delay));
}

void Falling::DropBubble() {
    engine::GameObject* self = GetGameObject();
    BubbleFallHelper* helper = BubbleFallHelper::Instance.Get();
    if (!helper) {
        // Once: a board without the helper would otherwise log every faller.
        if (engine::Log::FirstTime("no fall helper"))
            kLog.Warning("no BubbleFallHelper in the scene; fallers drop in place");
        return;
    }
    flight_.Kill();
    // The helper is looked up again when the flight ends: the scene may have gone meanwhile.
    auto arrive = [] {
        if (BubbleFallHelper* h = BubbleFallHelper::Instance.Get()) h->playCollectAnimation();
    };
    if (collectable) {
        engine::Sequence flight = engine::Sequence::Create();
        flight.SetTarget(self);
        flight.Append(engine::Tween::Scale(self, 1.5f, 0.3f));
        flight.Append(engine::Tween::Path(
            self, {AnimationConstants::recipeCollectableMid, AnimationConstants::recipeCollectableEnd}, 0.7f));
        flight.Join(engine::Tween::Scale(self, 0.5f, 0.7f));
        flight.AppendCallback([] { SoundPlayer::PlaySoundFx("CollectRecipe", 1.0f); });
        flight.AppendCallback(arrive);
        flight_ = flight;
    } else {
        const engine::Vec3 start = self->Position();
        const BubbleFallHelper::FlightAnchors& at = helper->flightAnchors();
        const float dx = engine::Random::Float(-1.5f, 1.5f);
        const float wallX = (engine::Random::Int(1, 8) % 2 == 1) ? at.maxX : at.minX;
        const float r = engine::Random::Float(at.tertiary.x, at.secondary.x);
        // 1 to 2 below the bubble but not under the bottom line, so the curve leaves downwards.
        const float h1 = std::max(start.y - engine::Random::Float(1.0f, 2.0f), at.bottomLine.y);
        // The path tween starts from where the bubble is, which is the first point. One tween
        // with its end callback, not a sequence: a big fall starts hundreds of these at once.
        const engine::Vec3 points[] = {{start.x + dx, h1, 0},
                                       {wallX * 0.5f, at.primary.y, 0},
                                       {at.collection.x + r, at.collection.y, 0}};
        flight_ = engine::Tween::Path(self, points, kFlightSeconds)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete(arrive);
    }
}

engine::Routine Falling::AutoDestroy(bool showscore, float delay) {
    if (ColorBubble* color = GetComponent<ColorBubble>(); color && color->CoverType != CoverType::None) {
        color->CoverType = CoverType::None;
        for (engine::GameObject* child : GetGameObject()->Children())
            if (child->GetComponent<BubbleCover>()) {
                PooledObject::ReturnToPool(child);
                break;
            }
    }
    co_await engine::Seconds(kFlightSeconds);
    // Returning to the pool kills the flight; whatever of its end is still due must happen first.
    if (flight_.IsActive()) flight_.Complete();
    if (GameLogic* logic = GameLogic::Instance.Get())
        if (Bubble* self = bubble.Get()) logic->ShowScore(self, true, showscore, delay);
    if (!PooledObject::ReturnToPool(GetGameObject())) {
        kLog.Warning("'" + GetGameObject()->Name() + "' has no pool to go back to");
        GetGameObject()->SetActive(false);
    }
}

void Falling::flyToNewLocation(Level* /*level*/) {
    for (engine::GameObject* child : GetGameObject()->Children())
        if (auto* wings = child->GetComponent<BlockerFlyingBubble>()) {
            wings->enableFlyToNewLocation();
            return;
        }
}

}  // namespace Vorrendal
