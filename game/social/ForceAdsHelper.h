#pragma once
// The forced-interstitial pacing. Until the pacing rules exist no interstitial is ever due, so
// every request is answered at once.

#include <functional>

#include "game/frame/Singleton.h"

namespace Vorrendal {

class ForceAdsHelper : public Singleton<ForceAdsHelper> {
public:
    bool isPremiumUser = false;

    // Runs the callback exactly once: when the interstitial ends, fails or is not due (now).
    void displayInterstitialAd(std::function<void()> interstitialShownCallback);

private:
    std::function<void()> interstitialShownCallback_;
};

}  // namespace Vorrendal
