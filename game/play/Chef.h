#pragma once
// The chef beside the board. The least version records the reaction it plays after each turn.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Vorrendal {

class Chef : public engine::Component {
public:
    std::string goodShot = "GoodShot";
    std::string badShot = "BadShot";
    std::string reactionAnimation;  // pending; empty means the bad-shot clip

    std::string aiming = "Aiming";
    std::string idle = "Idle";
    std::string shooting = "Shoot";
    std::string win = "Win";
    std::string lose = "Lose";
    float loseSeconds = 1.5f;  // the lose clip's length

    void PlayShotReactionAnimation();
    void PlayAimingAnimation() { played.push_back(aiming); }
    void PlayIdleAnimation() { played.push_back(idle); }
    void PlayShootingAnimation() { played.push_back(shooting); }
    void PlayGameOverReactionAnimation(bool won) { played.push_back(won ? win : lose); }
    std::vector<std::string> played;
};

}  // namespace Vorrendal
