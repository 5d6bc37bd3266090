/*
 * Starts the clip unlooped on track 0 at each activation, if an animator is set.
 */
#include "game/frame/SkeletalClipPlayer.h"

namespace Vorrendal {

void SkeletalClipPlayer::OnActivated() {
    if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->SetAnimation(0, animationClip, false);
}

}  // namespace Vorrendal
