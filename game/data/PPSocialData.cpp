/*
 * Keeps account ids, login state and consent as single values in the store, read anew on each
 * call. Social login depends on a status text and guest login on the guest id, so both can hold at
 * the same time. setGuestID and setFBID write that same status, which makes their order matter.
 */
#include "game/data/PPSocialData.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/DateTimeText.h"
#include "engine/platform/WallClock.h"
#include "game/data/PPConstants.h"
#include "game/data/PrefsAccess.h"

namespace Vorrendal {

using prefs::Key;
using prefs::Store;

namespace {
constexpr const char* kFacebookStatus = "facebook";
}

int PPSocialData::PrivacyPolicyState() { return Store().GetInt(PPConstants::policy_accepted, 0); }
void PPSocialData::PrivacyPolicyState(int state) { Store().SetInt(PPConstants::policy_accepted, state); }
bool PPSocialData::getPolicyState() { return PrivacyPolicyState() == 2; }

bool PPSocialData::isLoggedInSocial() { return !Store().GetString(PPConstants::statusSocialLogin).empty(); }
bool PPSocialData::isFacebookLoggedIn() { return Store().GetString(PPConstants::statusSocialLogin) == kFacebookStatus; }
bool PPSocialData::isLoggedInGuest() { return !getGuestID().empty(); }

void PPSocialData::setGuestID(const std::string& guestID) {
    // Only the status is cleared; the stored social id and name stay.
    Store().SetString(PPConstants::statusSocialLogin, "");
    Store().SetString(PPConstants::guestID, guestID);
}
std::string PPSocialData::getGuestID() { return Store().GetString(PPConstants::guestID); }

void PPSocialData::setFBID(const std::string& fbID) {
    // An empty id is stored but leaves the status alone, so it does not end a social login by
    // itself.
    if (!fbID.empty()) Store().SetString(PPConstants::statusSocialLogin, kFacebookStatus);
    Store().SetString(PPConstants::fbID, fbID);
}
std::string PPSocialData::getFBID() { return Store().GetString(PPConstants::fbID); }

void PPSocialData::setFBName(const std::string& fbName) { Store().SetString(PPConstants::fbName, fbName); }
std::string PPSocialData::getFBName() { return Store().GetString(PPConstants::fbName); }

std::string PPSocialData::getGoogleID() { return Store().GetString(PPConstants::googleID); }

void PPSocialData::setFBImageTime(const std::string& fbID, const std::string& time) {
    engine::Log::Info("Setting fb image time " + fbID + " time " + time);
    Store().SetString(Key(PPConstants::timeFBImage, fbID), time);
}

std::string PPSocialData::getFBImageTime(const std::string& fbID) {
    using namespace std::chrono_literals;
    // The fixed local text, so a default and a written time read back alike in any locale; a text
    // that does not read as one is stale too.
    const std::string key = Key(PPConstants::timeFBImage, fbID);
    std::string stored = Store().GetString(key);
    // A missing key is the normal case and gets no warning; a stored text that fails to parse
    // does.
    if (Store().HasKey(key) && engine::DateTimeText::Parse(stored)) return stored;
    if (Store().HasKey(key)) engine::Log::Warning("Stored fb image time is not a date-time text; reading it as stale");
    // The default is not stored, so it moves with the clock and is a day old on each call until a
    // readable time is written.
    return engine::DateTimeText::Local(engine::WallClock::NowUtc() - 24h);
}

}  // namespace Vorrendal
