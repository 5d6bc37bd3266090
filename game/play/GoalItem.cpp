/*
 * Turns one goal into a sprite name and decimal count text.
 */
#include "game/play/GoalItem.h"

namespace Vorrendal {

void GoalItem::Initialize(const std::string& sprite, int32_t amount) {
    bubbleImage = sprite;
    amountText = std::to_string(amount);
}

}  // namespace Vorrendal
