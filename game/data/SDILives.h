#pragma once
// The lives of a server copy.

#include <string>

namespace Vorrendal {

struct SDILives {
    int count = 0;
    std::string timeToNextLife;  // a 64-bit date-time value in decimal, stored as it came
};

}  // namespace Vorrendal
