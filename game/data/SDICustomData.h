#pragma once
// The extra flags of a server copy.

namespace Vorrendal {

struct SDICustomData {
    // The copy's coins are gems already; without it they are legacy coins, worth three gems.
    bool currencyConversion = false;
};

}  // namespace Vorrendal
