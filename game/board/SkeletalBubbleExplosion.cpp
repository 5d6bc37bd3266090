/*
 * Plays a burst animation whenever its object is activated, choosing the clip from the state of
 * the game, and builds the two burst templates that carry it.
 */
#include "game/board/SkeletalBubbleExplosion.h"

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/board/BlastEffects.h"
#include "game/board/GameLogic.h"

namespace Vorrendal {

void SkeletalBubbleExplosion::OnActivated() {
    engine::SkeletonAnimation* skeleton = animator.Get();
    // Without a valid skeleton nothing plays.
    if (!skeleton || !skeleton->IsValid()) return;
    const GameLogic* logic = GameLogic::Instance.Get();
    // The end sequence comes before the burst count; outside it, a count of zero selects the first
    // clip and any other count the second. Without game logic only the count decides.
    const engine::SkeletonClip& clip = logic && logic->isPlayingEndGameSequence ? animationClipEndSeq
                                       : GameLogic::burstBubbleCount == 0      ? animationClipFirst
                                                                               : animationClipSecond;
    // Played once on track 0, without looping.
    skeleton->SetAnimation(0, clip, false);
}

namespace {
engine::GameObject* BuildBurst(const char* name) {
    engine::GameObject* root = engine::World::Current().CreateObject(name);
    auto* skeleton = root->AddComponent<engine::SkeletonAnimation>();
    skeleton->AddClip("Burst1", 0.5f);
    skeleton->AddClip("Burst2", 0.5f);
    skeleton->AddClip("EndSequence", 0.5f);
    auto* explosion = root->AddComponent<SkeletalBubbleExplosion>();
    // The clips are looked up by name, so they have to be added to the skeleton before this point.
    explosion->animator = skeleton;
    explosion->animationClipFirst = skeleton->Clip("Burst1");
    explosion->animationClipSecond = skeleton->Clip("Burst2");
    explosion->animationClipEndSeq = skeleton->Clip("EndSequence");
    root->AddComponent<BlastEffects>()->animationBlast = skeleton->Clip("Burst1");
    return root;
}
}  // namespace

// The two templates differ only in the name of their root object.
ENGINE_REGISTER_TEMPLATE("Board/Fx/BubbleBurst1", [] { return BuildBurst("BubbleBurst1"); });
ENGINE_REGISTER_TEMPLATE("Board/Fx/BubbleBurst2", [] { return BuildBurst("BubbleBurst2"); });

}  // namespace Vorrendal
