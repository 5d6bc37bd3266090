#pragma once

#include <string>

namespace Vorrendal {

// One product of the store's catalogue.
struct IAPItem {
    std::string productID;
    bool isPiggyPack = false;  // buying it opens the piggy bank instead of crediting gemsAmount
    int gemsAmount = 0;
    bool isSpecialPack = false;  // also carries in-game boosters
    int colorBombAmount = 0;
    int rainbowBombAmount = 0;
    int horizontalBlastAmount = 0;
    int tapAndBlastAmount = 0;
    int beamBoosterAmount = 0;
    int hookBoosterAmount = 0;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("productID", self.productID);
        visit("isPiggyPack", self.isPiggyPack);
        visit("gemsAmount", self.gemsAmount);
        visit("isSpecialPack", self.isSpecialPack);
        visit("colorBombAmount", self.colorBombAmount);
        visit("rainbowBombAmount", self.rainbowBombAmount);
        visit("horizontalBlastAmount", self.horizontalBlastAmount);
        visit("tapAndBlastAmount", self.tapAndBlastAmount);
        visit("beamBoosterAmount", self.beamBoosterAmount);
        visit("hookBoosterAmount", self.hookBoosterAmount);
    }
};

}  // namespace Vorrendal
