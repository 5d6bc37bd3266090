#pragma once
// Wings: an overlay that makes its bubble fly to a new cell instead of falling when it loses
// its hold. Until the flight exists they only sit on their bubble.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/board/BlockerBubble.h"
#include "game/board/LevelUtils.h"

namespace Vorrendal {

class BlockerFlyingBubble : public BlockerBubble {
public:
    engine::Ref<Bubble> attachedBubble;
    engine::Sequence currentAniamtion;  // the current flight; a fresh empty one per use
    LevelUtils::EmptyTileInfo currentFinalPosition;
    float lastScrollHeight = 0;
    bool shouldFlyToNewLocation = false;
    bool isFlyingToNewLocation = false;
    bool isInitializationCompleted = false;  // activated once before
    engine::Ref<engine::SkeletonAnimation> animator;
    engine::SkeletonClip _Idle;
    engine::SkeletonClip _Flying;

    // The drawing order of the attached bubble's sprite; a bubble without colour keeps its own.
    void sortingOrder(int order);

    // The least wings never fly: losing its hold is only recorded.
    void enableFlyToNewLocation() { shouldFlyToNewLocation = true; }
    static void FlyAllToLocation() {}
    static bool IsAnyFlying() { return false; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
};

}  // namespace Vorrendal
