/*
 * Plays the character's clips on track 0 of one skeleton, where a set clip replaces the current
 * one and added clips wait their turn. OnCreated makes sure there is a skeleton and fills in
 * missing clips before anything plays. The current clip decides what may interrupt: shooting holds
 * off idle and aiming, and an end clip holds off shot reactions. The next reaction waits in
 * reactionAnimation until PlayShotReactionAnimation uses it up.
 */
#include "game/play/Chef.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "game/frame/RecordLimit.h"

namespace Vorrendal {

const std::vector<std::pair<std::string, float>>& Chef::ClipTable() {
    static const std::vector<std::pair<std::string, float>> table = {
        {"idle", 2.0f},     {"aiming", 1.0f},   {"shooting", 0.4f}, {"lookingUp", 0.8f},
        {"goodShot", 1.2f}, {"badShot", 1.0f},  {"lose", 1.5f},     {"win", 2.0f},
        {"transitionIdleToAiming", 0.2f},       {"transitionShootingToLookinup", 0.3f},
    };
    return table;
}

void Chef::OnCreated() {
    engine::SkeletonAnimation* skeleton = animator.Get();
    // A skeleton already set wins, then one on the same object; a new one is added only when both
    // are missing.
    if (!skeleton) skeleton = GetComponent<engine::SkeletonAnimation>();
    if (!skeleton) skeleton = GetGameObject()->AddComponent<engine::SkeletonAnimation>();
    // Clips the skeleton already has are left alone, so their own lengths are kept.
    for (const auto& [name, seconds] : ClipTable())
        if (!skeleton->HasClip(name)) skeleton->AddClip(name, seconds);
    animator = skeleton;
}

void Chef::OnStarted() {
    reactionAnimation = badShot;
    PlayIdleAnimation();
}

std::string Chef::CurrentClip() const {
    const engine::SkeletonAnimation* skeleton = animator.Get();
    const auto* entry = skeleton ? skeleton->Current(0) : nullptr;
    return entry ? entry->clip : std::string();
}

float Chef::ClipDuration(std::string_view clip) const {
    const engine::SkeletonAnimation* skeleton = animator.Get();
    return skeleton ? skeleton->Duration(clip) : 0.0f;
}

void Chef::PlayIdleAnimation() {
    engine::SkeletonAnimation* skeleton = animator.Get();
    // Blocks only while shooting itself is current; once the queued lookingUp has taken over, idle
    // may replace it.
    if (!skeleton || CurrentClip() == shooting) return;
    skeleton->SetAnimation(0, idle, true);
}

void Chef::PlayAimingAnimation() {
    engine::SkeletonAnimation* skeleton = animator.Get();
    if (!skeleton || CurrentClip() == shooting) return;
    skeleton->SetAnimation(0, transitionIdleToAiming, false);
    skeleton->AddAnimation(0, aiming, true, 0);
}

void Chef::PlayShootingAnimation() {
    engine::SkeletonAnimation* skeleton = animator.Get();
    if (!skeleton) return;
    skeleton->SetAnimation(0, shooting, false);
    skeleton->AddAnimation(0, lookingUp, false, 0);
}

void Chef::PlayShotReactionAnimation() {
    const std::string reaction = reactionAnimation.empty() ? badShot : reactionAnimation;
    // Reset before the end-clip test below, so a reaction is used up even when it is not played,
    // and a turn that sets none gets badShot.
    reactionAnimation = badShot;
    const std::string current = CurrentClip();
    // The level's end clip stays: a turn finishing late must not replace it.
    if (current == win || current == lose) return;
    RecordLatest(played, reaction);
    if (engine::SkeletonAnimation* skeleton = animator.Get()) {
        skeleton->SetAnimation(0, reaction, false);
        skeleton->AddAnimation(0, idle, true, 0);
    }
}

void Chef::PlayGameOverReactionAnimation(bool isWin) {
    // Replaces whatever is playing, shooting included. The win clip plays once, while the lose
    // clip loops.
    if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->SetAnimation(0, isWin ? win : lose, !isWin);
}

}  // namespace Vorrendal
