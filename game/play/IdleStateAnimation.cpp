/*
 * Plays a looping hand hint once the player has been idle long enough while shooting is allowed.
 * Update gathers idle time and starts the hint; a touch, heard through the Shooter's shared event,
 * clears the time and fades the hint out. The sequence is built on first use and then restarted,
 * with playingSequence keeping Update from starting it again while it runs.
 */
#include "game/play/IdleStateAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/play/GameScreen.h"
#include "game/play/Shooter.h"

namespace Vorrendal {

namespace {

engine::Tween GroupAlpha(engine::ui::CanvasGroup* group, float to, float seconds) {
    // The tween holds a handle, not the bare pointer, so it can outlive the group: reads then give
    // 0 and writes do nothing.
    engine::Ref<engine::ui::CanvasGroup> ref(group);
    auto tween = engine::Tween::To<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
                                          [ref](float a) {
                                              if (ref) ref->SetAlpha(a);
                                          },
                                          to, seconds);
    if (group) tween.SetLink(group->GetGameObject());
    return tween;
}

engine::Tween ImageAlpha(engine::ui::Image* image, float to, float seconds) {
    engine::Ref<engine::ui::Image> ref(image);
    auto tween = engine::Tween::To<float>([ref] { return ref ? ref->GetColor().a : 0.0f; },
                                          [ref](float a) {
                                              if (!ref) return;
                                              // The colour is read afresh at each step so that
                                              // only its alpha changes.
                                              engine::Color c = ref->GetColor();
                                              c.a = a;
                                              ref->SetColor(c);
                                          },
                                          to, seconds);
    if (image) tween.SetLink(image->GetGameObject());
    return tween;
}

}  // namespace

void IdleStateAnimation::OnCreated() {
    canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    if (canvasGroup) canvasGroup->SetAlpha(0);
    Shooter::TouchEvent.Add(this, &IdleStateAnimation::TouchEvent);
}

// The event is static and outlives this component, so the handler has to be taken off here.
void IdleStateAnimation::OnDestroyed() { Shooter::TouchEvent.Remove(this, &IdleStateAnimation::TouchEvent); }

void IdleStateAnimation::TouchEvent() {
    idleStateTimer = 0;
    stopAnimation();
}

bool IdleStateAnimation::CanShowHint() const {
    const Shooter* aim = shooter.Get();
    const GameScreen* screen = gameScreen.Get();
    return aim && screen && aim->isInputEnabled && screen->CanPlayerShoot();
}

void IdleStateAnimation::Update() {
    // While shooting is not allowed the idle time is held, not cleared, so it goes on from there
    // afterwards.
    if (!CanShowHint()) return;
    if (!shooter->isUserPressing) idleStateTimer += engine::Time::DeltaTime();
    // The time is not cleared when a hint starts. Once the sequence's last callback drops the
    // flag, the next allowed Update starts the hint again without another full wait.
    if (idleStateTimer > idleStateDuration && !playingSequence) startAnimation();
}

void IdleStateAnimation::startAnimation() {
    // A sequence that was paused or has finished is still active, so it is played again from the
    // start instead of being rebuilt.
    if (seq.IsActive())
        seq.Restart();
    else
        playAnimation();
    playingSequence = true;
}

void IdleStateAnimation::stopAnimation() {
    if (!seq.IsActive()) return;
    // Paused first, or the sequence's own alpha steps would work against the fade-out.
    seq.Pause();
    GroupAlpha(canvasGroup.Get(), 0, fadeOutDuration);
    playingSequence = false;
}

void IdleStateAnimation::playAnimation() {
    engine::GameObject* pivot = GORotationPlaceholder.Get();
    engine::GameObject* hand = GOHand.Get();
    engine::ui::Image* ring = touchRing.Get();
    engine::Ref<IdleStateAnimation> self(this);
    seq = engine::Sequence::Create();
    // The zero-length steps set the starting pose while the group is still transparent, so the
    // hand does not jump in view.
    seq.Append(engine::Tween::LocalRotate(pivot, 24, 0));
    seq.Append(engine::Tween::LocalRotate(hand, -20, 0)).Join(ImageAlpha(ring, 0, 0));
    seq.Append(GroupAlpha(canvasGroup.Get(), 1, fadeInDuration));
    // The press.
    seq.Append(engine::Tween::LocalRotate(hand, 20, 0.4f)).Join(ImageAlpha(ring, 1, 0.2f));
    seq.AppendInterval(startDelay);
    // The drag.
    seq.Append(engine::Tween::LocalRotate(pivot, -24, 2));
    seq.AppendInterval(finishDelay);
    // The release.
    seq.Append(engine::Tween::LocalRotate(hand, -20, 0.4f))
        .Join(ImageAlpha(ring, 0, 0.4f))
        .Join(engine::Tween::Scale(ring ? ring->GetGameObject() : nullptr, 1.3f, 0.2f));
    seq.Append(GroupAlpha(canvasGroup.Get(), 0, fadeOutDuration));
    seq.AppendInterval(repeatAnimationDelay);
    // Comes after the repeat delay, so the flag stays set through the pause and spaces the
    // repeats.
    seq.AppendCallback([self] {
        if (self) self->playingSequence = false;
    });
    // Without auto-kill off, the finished sequence would be gone and startAnimation could not
    // restart it. The link ends it with this object.
    seq.SetAutoKill(false).SetLink(GetGameObject());
}

}  // namespace Vorrendal
