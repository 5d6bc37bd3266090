#pragma once
// One level of a server copy.

namespace Vorrendal {

struct SDILevelData {
    int stars = 0;  // 0 to 3
    int score = 0;
    bool goldenPin = false;
};

}  // namespace Vorrendal
