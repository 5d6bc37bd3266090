#pragma once
// The pre-game booster stock of a server copy ("powerUps"); 0 each in a copy without them.

namespace Vorrendal {

struct SDIpreGameBoosters {
    int chargefill = 0;
    int extrabubbles = 0;
    int superswap = 0;
};

}  // namespace Vorrendal
