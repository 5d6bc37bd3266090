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

    void PlayShotReactionAnimation();
    std::vector<std::string> played;
};

}  // namespace Vorrendal
