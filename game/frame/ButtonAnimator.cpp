#include "game/frame/ButtonAnimator.h"

namespace Vorrendal {

void ButtonAnimator::Build(engine::Animator& animator) {
    using engine::AnimationTrack;
    using engine::AnimatorParameterType;
    using engine::Keyframe;
    using engine::Vec3;
    // Idle has no tracks: the button keeps whatever scale it rests at (a breathing pulse owns it).
    animator.AddState(kIdleState, 0);
    // Back at full size a little before the end: the last pose applied is the one the button
    // rests in, as "Idle" does not touch the scale.
    animator.AddState(kPressedState, kPressedSeconds)
        .Track(AnimationTrack::Scale({Keyframe{0, Vec3::One()},
                                      Keyframe{kPressedSeconds * 0.45f, {kPressedScale, kPressedScale, 1}},
                                      Keyframe{kPressedSeconds * 0.85f, Vec3::One()}}));
    animator.SetDefaultState(kIdleState);
    animator.AddParameter(kPressedTrigger, AnimatorParameterType::Trigger);
    animator.AddParameter(kIdleTrigger, AnimatorParameterType::Trigger);
    // Re-entering is allowed so a trigger set while already there is used up rather than left
    // pending to cut short the next state.
    animator.AddTriggerTransition("", kPressedState, kPressedTrigger).toSelf = true;
    animator.AddTriggerTransition("", kIdleState, kIdleTrigger).toSelf = true;
    animator.AddEndTransition(kPressedState, kIdleState);
}

engine::Animator* ButtonAnimator::AddTo(engine::GameObject* button) {
    auto* animator = button->AddComponent<engine::Animator>();
    Build(*animator);
    return animator;
}

}  // namespace Vorrendal
