/*
 * Plays the beam's shot and returns it to the pool, and builds the template that the pooled beams
 * come from. The shot clip is made once in the template, and its stored handle gives both the
 * animation and the length of the wait.
 */
#include "game/play/IGBBeamBubble.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Templates.h"
#include "game/board/PooledObject.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

void IGBBeamBubble::OnActivated() {
    IGBBubble::OnActivated();
    // A pooled beam still has the angle of its last shot.
    GetGameObject()->SetLocalRotationZ(0);
}

std::vector<Bubble*> IGBBeamBubble::Resolve(Level& /*level*/, Bubble* /*shotBubble*/, Bubble* /*touchedBubble*/) {
    return {};
}

engine::Routine IGBBeamBubble::destroyPostAnimation() {
    if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->SetAnimation(0, shoot, false);
    SoundPlayer::PlaySoundFx("Beam", 1);
    // The pool return waits for the whole clip, so the fade is seen to its end.
    co_await engine::Seconds(shoot.duration);
    PooledObject::ReturnToPool(GetGameObject());
}

namespace {

engine::GameObject* BuildBeam() {
    auto* beam = IGBBubble::BuildTemplate<IGBBeamBubble>(IGBBubbleType::Beam);
    engine::SkeletonAnimation* skeleton = beam->animator.Get();
    using engine::AnimationTrack;
    // The beam stretches out along its own up axis, the way it was turned, and fades.
    const float t = IGBBeamBubble::kShootSeconds;
    // The upward shift grows with the length: 9 times as long and 5.5 up at 0.15 s, 16 times and
    // 9.5 up at the end.
    skeleton->AddClip("shoot", t)
        .Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {0.15f, {0.7f, 9, 1}}, {0.45f, {0.5f, 14, 1}}, {t, {0.2f, 16, 1}}}))
        .Track(AnimationTrack::Position({{0, {0, 0, 0}}, {0.15f, {0, 5.5f, 0}}, {t, {0, 9.5f, 0}}}))
        .Track(AnimationTrack::GraphicAlpha({{0, 1}, {0.4f, 0.9f}, {t, 0}}));
    beam->shoot = skeleton->Clip("shoot");
    return beam->GetGameObject();
}

}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/Beam", BuildBeam);

}  // namespace Vorrendal
