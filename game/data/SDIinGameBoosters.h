#pragma once
// The in-game booster stock of a server copy ("powerUps").

namespace Vorrendal {

struct SDIinGameBoosters {
    int colorBomb = 0;
    int rainbowBubble = 0;
    int horizontalBomb = 0;
    int tapAndBlast = 0;
    int beam = 0;
    int hook = 0;
};

}  // namespace Vorrendal
