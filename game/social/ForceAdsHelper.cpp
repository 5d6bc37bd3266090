#include "game/social/ForceAdsHelper.h"

#include <utility>

namespace Vorrendal {

void ForceAdsHelper::displayInterstitialAd(std::function<void()> interstitialShownCallback) {
    interstitialShownCallback_ = std::move(interstitialShownCallback);
    // Nothing is due: answer now. Taken out first, so a callback that asks again gets its own
    // answer and this one cannot run twice.
    std::function<void()> callback = std::move(interstitialShownCallback_);
    interstitialShownCallback_ = nullptr;
    if (callback) callback();
}

}  // namespace Vorrendal
