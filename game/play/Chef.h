#pragma once
// The chef beside the launcher: a skeletal figure that idles, aims with the player, shoots with
// each shot, reacts to each turn (good or bad shot) and to the end of the level (win or lose).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SkeletonAnimation;
}

namespace Vorrendal {

class Chef : public engine::Component {
public:
    // The chef's clips and their lengths on the skeletal stand-in.
    static const std::vector<std::pair<std::string, float>>& ClipTable();

    engine::Ref<engine::SkeletonAnimation> animator;
    std::string idle = "idle";
    std::string aiming = "aiming";
    std::string shooting = "shooting";
    std::string lookingUp = "lookingUp";
    std::string goodShot = "goodShot";
    std::string badShot = "badShot";
    std::string lose = "lose";
    std::string win = "win";
    std::string transitionIdleToAiming = "transitionIdleToAiming";
    std::string transitionShootingToLookinup = "transitionShootingToLookinup";
    // The reaction after the next completed turn; empty counts as the bad shot.
    std::string reactionAnimation;

    void PlayIdleAnimation();
    void PlayAimingAnimation();
    void PlayShootingAnimation();
    void PlayShotReactionAnimation();
    void PlayGameOverReactionAnimation(bool isWin);

    // The clip playing on track 0, or empty.
    std::string CurrentClip() const;
    float ClipDuration(std::string_view clip) const;

    // The latest turn reactions played, in order, for the level's tools and tests.
    std::vector<std::string> played;

protected:
    void OnCreated() override;
    void OnStarted() override;
};

}  // namespace Vorrendal
