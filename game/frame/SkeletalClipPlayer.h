#pragma once
// Plays one skeletal clip once each time its object is shown.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class SkeletalClipPlayer : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> animator;
    engine::SkeletonClip animationClip;

protected:
    void OnActivated() override;
};

}  // namespace Vorrendal
