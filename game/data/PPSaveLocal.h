#pragma once
// The flag of the one-time conversion of legacy gold coins into gems: once set, the balance is
// in gems and the legacy coins are gone.

namespace Vorrendal {

class PPSaveLocal {
public:
    static bool GetCurrencyConversion();
    static void SetCurrencyConversion();
};

}  // namespace Vorrendal
