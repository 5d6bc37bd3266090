#pragma once
// Picks the skeletal clip of a burst effect on every activation, so consecutive turns alternate
// between two looks and the end-of-level bonus has its own.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class SkeletalBubbleExplosion : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> animator;
    engine::SkeletonClip animationClipFirst;
    engine::SkeletonClip animationClipSecond;
    engine::SkeletonClip animationClipEndSeq;

protected:
    void OnActivated() override;
};

}  // namespace Vorrendal
