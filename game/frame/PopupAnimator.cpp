/*
 * Defines both states in code: AddTo prepares the root and hands a new animator to Build, which
 * adds them.
 */
#include "game/frame/PopupAnimator.h"

#include "engine/ui/Image.h"

namespace Vorrendal {

// Opening reaches full alpha at 0.15 s, scale 1.04 at 0.175 s and scale 1 at 0.25 s.
void PopupAnimator::Build(engine::Animator& animator) {
    using engine::AnimationTrack;
    using engine::Keyframe;
    using engine::Vec3;
    const Vec3 small{kSmallScale, kSmallScale, 1};
    // A slight overshoot makes the opening feel springy rather than mechanical.
    animator.AddState(kOpenState, kOpenSeconds)
        .Track(AnimationTrack::Scale({Keyframe{0, small}, Keyframe{kOpenSeconds * 0.7f, {1.04f, 1.04f, 1}},
                                      Keyframe{kOpenSeconds, Vec3::One()}}))
        .Track(AnimationTrack::GroupAlpha({{0.0f, 0.0f}, {kOpenSeconds * 0.6f, 1.0f}}));
    // Popup plays this state through its own constant, so the two names must match.
    animator.AddState(kCloseState, kCloseSeconds)
        .Track(AnimationTrack::Scale({Keyframe{0, Vec3::One()}, Keyframe{kCloseSeconds, small}}))
        .Track(AnimationTrack::GroupAlpha({{0.0f, 1.0f}, {kCloseSeconds, 0.0f}}));
    animator.SetDefaultState(kOpenState);
}

engine::Animator* PopupAnimator::AddTo(engine::GameObject* root) {
    // The alpha tracks need a canvas group; one already on the root is reused.
    if (!root->GetComponent<engine::ui::CanvasGroup>()) root->AddComponent<engine::ui::CanvasGroup>();
    auto* animator = root->AddComponent<engine::Animator>();
    Build(*animator);
    return animator;
}

}  // namespace Vorrendal
