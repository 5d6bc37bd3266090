#pragma once
// The process-wide lists through which server answers, social-network notices and stored
// progress changes reach screens, popups and services. Raised on the main thread only.

#include "game/frame/JSONEvent.h"
#include "game/frame/JSONImageEvent.h"

namespace Vorrendal {

class OnlineEvents {
public:
    OnlineEvents() = delete;

    static inline JSONEvent ESocketConnected;
    static inline JSONEvent ESocketDisconnected;
    static inline JSONEvent ESaveDataUpdated;
    static inline JSONEvent EFacebookSDKLogin;
    static inline JSONEvent EFacebookSDKLogout;
    static inline JSONImageEvent EFacebookImageFetched;
    static inline JSONEvent EFacebookFriendsFetch;
    static inline JSONEvent EFacebookRequestsFetch;
    static inline JSONEvent EServerGuestCreated;
    static inline JSONEvent EServerFacebookLogin;
    static inline JSONEvent EServerUserRequestsReceived;
    static inline JSONEvent EServerLifeRequested;
    static inline JSONEvent EServerLifeSent;
    static inline JSONEvent EServerLifeAccepted;
    static inline JSONEvent EServerGetHighscores;
    static inline JSONEvent EServerReceivedDailyBonusStatus;
    static inline JSONEvent EServerReceivedDailyBonusReward;
};

}  // namespace Vorrendal
