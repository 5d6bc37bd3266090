#pragma once
// Stored account and consent: who the player is to the game server and the social network, and
// whether the privacy consent was given.

#include <string>

namespace Vorrendal {

class PPSocialData {
public:
    // 0: never answered; 1: not accepted; 2: accepted.
    static int PrivacyPolicyState();
    static void PrivacyPolicyState(int state);
    static bool getPolicyState();  // accepted

    static bool isLoggedInSocial();
    static bool isFacebookLoggedIn();
    static bool isLoggedInGuest();  // the server gave this installation a player id
    // A guest id ends the social state first; a social id (not an empty one) starts it.
    static void setGuestID(const std::string& guestID);
    static std::string getGuestID();
    static void setFBID(const std::string& fbID);
    static std::string getFBID();
    static void setFBName(const std::string& fbName);
    static std::string getFBName();
    static std::string getGoogleID();  // nothing writes it

    // When the social picture of that user was cached, as a local date-time text.
    static void setFBImageTime(const std::string& fbID, const std::string& time);
    // Never cached: yesterday, so the picture counts as stale.
    static std::string getFBImageTime(const std::string& fbID);
};

}  // namespace Vorrendal
