#pragma once
// The hammer of the tap-and-blast booster: where the booster lands, its own look gives way to
// the hammer's strike, and the booster goes back to its pool when the strike has played.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Vorrendal {

class HammerAnim : public engine::Component {
public:
    // The strike's skeleton, the booster's own skeleton object, and the strike clip.
    engine::Ref<engine::SkeletonAnimation> explosionAnimator;
    engine::Ref<engine::GameObject> GOBubbleAnimator;
    engine::SkeletonClip explosionAnimation;

    // Started when the booster lands on the tapped bubble.
    engine::Routine destroyPostAnimation();

    static constexpr float kStrikeSeconds = 0.8f;

protected:
    void OnActivated() override;
};

}  // namespace Vorrendal
