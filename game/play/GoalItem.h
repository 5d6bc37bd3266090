#pragma once
// One goal line of a popup: the bubble's sprite and how many.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Vorrendal {

class GoalItem : public engine::Component {
public:
    std::string bubbleImage;  // the sprite shown
    std::string amountText;

    void Initialize(const std::string& sprite, int32_t amount);
};

}  // namespace Vorrendal
