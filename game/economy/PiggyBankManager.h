#pragma once
// The piggy bank's fixed sizes; the piggy bank itself comes with the map's economy.

namespace Vorrendal {

class PiggyBankManager {
public:
    static inline const int maxLimitPiggyBank = 150;  // the most gems it holds
    static inline const int resetTime = 172800;       // seconds the full piggy bank's timer runs
};

}  // namespace Vorrendal
