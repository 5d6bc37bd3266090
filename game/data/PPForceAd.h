#pragma once
// The stored start of the last session, for the pacing of forced ads.

#include <cstdint>

namespace Vorrendal {

class PPForceAd {
public:
    static void setSessionStartTime();  // now, in game-clock seconds
    // A text that does not parse reads 0, with a warning.
    static int64_t getSessionStartTime();
    // Seconds since the stored start; 0 when none (or 0 or less) is stored.
    static int64_t getTimeElapsedInSecs();
};

}  // namespace Vorrendal
