#pragma once
// Lets an animator's group-alpha track fade the canvas group on the same object: the engine's
// canvas group knows nothing of the animator.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace Vorrendal {

class CanvasGroupAlpha : public engine::Component, public engine::AlphaTarget {
public:
    Kind AlphaKind() const override { return Kind::Group; }
    // 1 without a group on the object.
    float Alpha() const override;
    void SetAlpha(float alpha) override;
};

}  // namespace Vorrendal
