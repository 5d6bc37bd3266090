#pragma once
// Stored booster stock and unlocks.

#include "game/data/IGBBubbleType.h"
#include "game/data/PGBType.h"

namespace Vorrendal {

class PPBoosterData {
public:
    static int getIGBCount(IGBBubbleType boosterType);
    static void setIGBCount(IGBBubbleType boosterType, int count);  // a negative count is dropped
    static int getPGBCount(PGBType boosterType);
    static void setPGBCount(PGBType boosterType, int count);  // any count is written
    static bool isIGBUnlocked(IGBBubbleType boosterType);
    static void setIGBUnlocked(IGBBubbleType boosterType);
    static bool isPGBUnlocked(PGBType boosterType);
    static void setPGBUnlocked(PGBType boosterType);
};

}  // namespace Vorrendal
