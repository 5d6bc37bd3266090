/*
 * Gives the boosters a shared body and the clips they play in the launcher. A kind's template is
 * built first, then its type is set, and SetupSkeleton uses that type to choose the art, add the
 * clips and store their handles. playAnimation later works from those handles alone, so a booster
 * without a skeleton simply stays still.
 */
#include "game/play/IGBBubble.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BubbleTemplate.h"

namespace Vorrendal {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
// The painted booster art is 128 pixels square; the skeleton draws it at 100 pixels a unit.
constexpr float kArtUnits = 1.28f;
}  // namespace

void IGBBubble::playAnimation(IGBBubbleAnimationType animation) {
    engine::SkeletonAnimation* skeleton = animator.Get();
    if (!skeleton) return;
    switch (animation) {
    // Without an aiming clip the idle loop stands in; with neither, the current clip goes on.
    case IGBBubbleAnimationType::aiming:
        if (!aiming.IsEmpty())
            skeleton->SetAnimation(0, aiming, true);
        else if (!idle.IsEmpty())
            skeleton->SetAnimation(0, idle, true);
        break;
    // Each return to idle, a dropped aim included, replays the 0.3 s spawn before the loop.
    case IGBBubbleAnimationType::idle:
        skeleton->SetAnimation(0, spawn, false);
        // Queued entries start when the one before has played once.
        skeleton->AddAnimation(0, idle, true, 0);
        break;
    // Take-off and flight leave the current clip running.
    case IGBBubbleAnimationType::takeoff:
    case IGBBubbleAnimationType::flying: break;
    }
}

std::vector<Bubble*> IGBBubble::Resolve(Level& /*level*/, Bubble* /*shotBubble*/, Bubble* /*touchedBubble*/) {
    return {};
}

engine::Routine IGBBubble::setupRotationAnimation(std::vector<engine::Vec3> /*path*/) {
    co_await engine::NextFrame();
}

// atan2 measures from the x axis, so 90 is taken off to make up zero. From (0,0), a point at (0,1)
// gives 90 - 90 = 0, (1,0) gives -90 and (-1,0) gives 90.
float IGBBubble::getAngleBetweenPoints(engine::Vec3 start, engine::Vec3 end) {
    return std::atan2(end.y - start.y, end.x - start.x) * kRadiansToDegrees - 90;
}

// Needs Type already set and the look as child 0 of the booster.
void IGBBubble::SetupSkeleton() {
    engine::GameObject* look = GetGameObject()->GetChild(0);
    // The skeleton draws the booster; the plain sprite stays for the ghost to copy.
    if (auto* plain = look->GetComponent<engine::SpriteRenderer>()) plain->SetEnabled(false);
    // Brings art 1.28 units wide to the size of an ordinary bubble sprite.
    const float scale = BubbleTemplate::kSpriteSize / kArtUnits;
    look->SetLocalScale({scale, scale, 1});
    auto* skeleton = look->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetSprite(SpriteName(Type));
    skeleton->SetSortingOrder(BubbleTemplate::kBubbleOrder);
    using engine::AnimationTrack;
    // Spawn ends at scale 1, where idle both starts and ends, so neither the change of clip nor
    // the loop jumps.
    skeleton->AddClip("spawn", kSpawnSeconds)
        .Track(AnimationTrack::Scale({{0, {0.2f, 0.2f, 1}}, {0.2f, {1.12f, 1.12f, 1}}, {kSpawnSeconds, {1, 1, 1}}}));
    skeleton->AddClip("idle", kIdleSeconds)
        .Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {0.6f, {1.05f, 0.96f, 1}}, {kIdleSeconds, {1, 1, 1}}}));
    skeleton->AddClip("aiming", kAimingSeconds)
        .Track(AnimationTrack::RotationZ({{0, 0}, {0.15f, 8}, {0.45f, -8}, {kAimingSeconds, 0}}))
        .Track(AnimationTrack::Scale({{0, {1.08f, 1.08f, 1}}, {0.3f, {1.14f, 1.14f, 1}}, {kAimingSeconds, {1.08f, 1.08f, 1}}}));
    animator = skeleton;
    spawn = skeleton->Clip("spawn");
    idle = skeleton->Clip("idle");
    aiming = skeleton->Clip("aiming");
}

}  // namespace Vorrendal
