/*
 * Swaps the booster's own look for the strike, waits out the clip and returns the object to its
 * pool. Activation undoes that swap, because a pooled object comes back as its last use left it.
 */
#include "game/play/HammerAnim.h"

#include "game/board/PooledObject.h"

namespace Vorrendal {

void HammerAnim::OnActivated() {
    if (engine::SkeletonAnimation* blast = explosionAnimator.Get()) blast->GetGameObject()->SetActive(false);
    if (engine::GameObject* own = GOBubbleAnimator.Get()) own->SetActive(true);
}

engine::Routine HammerAnim::destroyPostAnimation() {
    engine::SkeletonAnimation* blast = explosionAnimator.Get();
    if (blast) blast->GetGameObject()->SetActive(true);
    if (engine::GameObject* own = GOBubbleAnimator.Get()) own->SetActive(false);
    if (blast) blast->SetAnimation(0, explosionAnimation, false);
    // The wait follows the clip's length, even when there is no strike skeleton to play it.
    co_await engine::Seconds(explosionAnimation.duration);
    PooledObject::ReturnToPool(GetGameObject());
}

}  // namespace Vorrendal
