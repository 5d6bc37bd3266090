#pragma once
// Returns its effect object to its pool once its clip has played.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"

namespace Vorrendal {

class BlastEffects : public engine::Component {
public:
    engine::SkeletonClip animationBlast;  // its duration times the effect

protected:
    void OnActivated() override;
};

}  // namespace Vorrendal
