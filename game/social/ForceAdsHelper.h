#pragma once
// The forced-interstitial pacing. Until the pacing rules exist no interstitial is ever due, so
// every request is answered at once.

#include <functional>

#include "game/frame/Singleton.h"

namespace Vorrendal {

class ForceAdsHelper : public Singleton<ForceAdsHelper> {
public:
    // The pacing values; the game server's "getForcedAdsConfig" answer replaces the defaults.
    struct Params {
        int initializeAdLevel = 7;
        int displayAdFrequency = 1;
        int inactvSessDaysLimit = 7;
        int skipLevelCount = 10;
        int dispIAPPopupMod = 3;

        Params() = default;
        Params(int initializeAdLevel, int displayAdFrequency, int inactvSessDaysLimit, int skipLevelCount,
               int dispIAPPopupMod)
            : initializeAdLevel(initializeAdLevel),
              displayAdFrequency(displayAdFrequency),
              inactvSessDaysLimit(inactvSessDaysLimit),
              skipLevelCount(skipLevelCount),
              dispIAPPopupMod(dispIAPPopupMod) {}

        friend bool operator==(const Params&, const Params&) = default;
    };

    bool isPremiumUser = false;

    // Runs the callback exactly once: when the interstitial ends, fails or is not due (now).
    void displayInterstitialAd(std::function<void()> interstitialShownCallback);

private:
    std::function<void()> interstitialShownCallback_;
};

}  // namespace Vorrendal
