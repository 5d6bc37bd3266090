// The payload of every request as the real game peer received it: the members in their order,
// read from the raw packet, with the members that only some players send, and the numbers in the
// server's form.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/DeviceId.h"
#include "engine/storage/PrefsStore.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPConstants.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPSocialData.h"
#include "sdk/SocialNetwork.h"
#include "tests/game/net/LinkFixture.h"

using namespace link_test;
using namespace Vorrendal;
using engine::Json;
using Members = std::vector<std::string>;

namespace {

// The eleven members that end both a saveData and a synchronize payload. Their order matters,
// because the lists are compared with the raw packet; a member added to the save belongs here at
// its place in the packet.
const Members kSaveMembers = {"goldCoins",        "adCoins",       "levels",
                              "powerUps",         "lives",         "numPiggyCoins",
                              "recipeUnlocked",   "chapterReward", "collectionReward",
                              "claimedRewardFromChapter", "customData"};

// Takes the head by value, so it can grow and be returned while the shared tail stays as it is.
// Join({"id"}, kSaveMembers) gives twelve names, "id" first.
Members Join(Members head, const Members& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

using LinkPayloads = PeerLink;

}  // namespace

// Runs all requests in one session and compares each packet's member names with a list. The stored
// ids decide which members appear, so the cases depend on the identity left by those before them.
TEST_F(LinkPayloads, EveryRequestCarriesItsMembersInOrder) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setGuestID("guest-1");
    PPSocialData::setFBID("fb-1");
    // Eight significant digits, one more than the server's number form keeps, so the rounding
    // shows in the packet.
    PPEconomyData::setGemsAmount(12'345'678);
    // The token's user id differs from the stored "fb-1", which lets the check at the end tell
    // which of the two a new account is sent with.
    sdk::SocialNetwork::SetCurrentAccessToken(sdk::AccessToken{"fb-token-user", "token-text"});
    ASSERT_TRUE(Connect(*peer));
    // The login sent at the opening is answered first, so it can't mix with the requests below.
    ASSERT_TRUE(PumpUntil([&] { return link->dictTimeoutRoutines.empty(); }));
    const std::string device = engine::DeviceId::Get();

    struct Case {
        const char* what;
        const char* event;
        std::function<void()> send;
        Members members;
        bool ack;
    };
    // These helpers change the stored identity for good, not for one case: what one case sets is
    // what the next starts from.
    const auto withoutGuest = [&] { PPSocialData::setGuestID(""); };
    const auto guestOnly = [&] {
        PPSocialData::setGuestID("guest-1");
        PPSocialData::setFBID("");
    };
    const auto googleOnly = [&] { engine::PrefsStore::Current().SetString(PPConstants::googleID, "g-7"); };
    // The order of the rows is part of the test. Down to isPremiumUser both ids are stored; after
    // that the guest id is cleared, then restored with the social id emptied, then a googleID is
    // added and at last deleted. A new row that needs both ids belongs before these.
    const std::vector<Case> cases = {
        {"loginGuest", "loginGuest", [&] { link->loginGuest(); }, {"id"}, false},
        {"createGuest", "createGuest", [&] { link->createGuest(); },
         {"deviceID", "osType", "goldCoins", "levels", "powerUps", "lives"}, true},
        {"createFacebookUser with a guest id", "createFacebookUser", [&] { link->createFacebookUser(); },
         {"id", "deviceID", "osType", "fbID"}, true},
        {"loginFacebook", "loginFacebook", [&] { link->loginFacebook(); }, {"fbID", "deviceID"}, true},
        {"synchronize", "synchronize", [&] { link->synchronize(); }, Join({"fbID", "deviceID"}, kSaveMembers), true},
        {"saveData of a social player", "saveData", [&] { link->saveDataOnServer(); },
         Join({"id", "fbID"}, kSaveMembers), false},
        {"sendLife for a request", "sendLife", [&] { link->sendLife("fb-2", "Ann", "r-1"); },
         {"fbIDSender", "fbIDReceiver", "senderName", "requestID"}, true},
        {"sendLife unasked", "sendLife", [&] { link->sendLife("fb-2", "Ann", ""); },
         {"fbIDSender", "fbIDReceiver", "senderName"}, true},
        {"requestLife", "requestLife", [&] { link->requestLife("fb-2", "Ann"); },
         {"fbIDSender", "fbIDReceiver", "senderName"}, true},
        {"acceptLife", "acceptLife", [&] { link->acceptLife("r-1", "fb-2"); }, {"fbIDReceiver", "fbIDSender", "requestID"},
         true},
        {"getUserRequests of a social player", "getUserRequests", [&] { link->getUserRequests(); }, {"fbID"}, true},
        {"getHighScores", "getHighScores", [&] { link->getHighScores(4, Json::array({"fb-2", "fb-3"})); },
         {"fbIDs", "levelNumber"}, true},
        {"getDailyBonusStatus", "getDailyBonusStatus", [&] { link->requestDailyBonusStatus(); }, {"id"}, true},
        {"claimDailyBonus", "claimDailyBonus", [&] { link->claimDailyBonus(); }, {"id", "boosterLockStatus"}, true},
        {"isPremiumUser", "isPremiumUser", [&] { link->getPremiumUserParam([](bool) {}); }, {"id"}, true},
        {"createFacebookUser without a guest id", "createFacebookUser",
         [&] {
             withoutGuest();
             link->createFacebookUser();
         },
         {"deviceID", "osType", "fbID"}, true},
        {"saveData of a guest", "saveData",
         [&] {
             guestOnly();
             link->saveDataOnServer();
         },
         Join({"id"}, kSaveMembers), false},
        {"getUserRequests with only another social id", "getUserRequests",
         [&] {
             // Relies on the social id emptied by the guest's save above; with that still stored,
             // this would not be a player with only another social id.
             googleOnly();
             link->getUserRequests();
         },
         {"googleID"}, true},
        {"getUserRequests with no social id", "getUserRequests",
         [&] {
             // Leaves no social id, so the request still goes but with an empty object, and logs
             // the line counted once after the loop.
             engine::PrefsStore::Current().DeleteKey(PPConstants::googleID);
             link->getUserRequests();
         },
         {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several events occur in more than one row, and loginFacebook was also sent at the
        // opening. Searching from this index finds the record of this send and not an older one.
        const size_t from = EventCount(*peer, c.event);
        c.send();
        const auto record = WaitEvent(*peer, c.event, from);
        ASSERT_TRUE(record);
        EXPECT_EQ(RawMembersOf(*record), c.members);
        // The fallback is the opposite of the expected value, so a record without "ack" fails in
        // both directions instead of passing by default.
        EXPECT_EQ(engine::GetBool(engine::Find(record->json, "ack"), !c.ack), c.ack);
        const Json payload = PayloadOf(*record);
        // Checked where present; whether it must be present is settled by the member list above.
        if (const Json* deviceID = engine::Find(payload, "deviceID")) {
            EXPECT_EQ(*deviceID, device);
        }
        if (const Json* os = engine::Find(payload, "osType")) {
            EXPECT_EQ(*os, "Others");
        }
    }
    EXPECT_EQ(rig.CountLogs("Trying to add social ID, not found"), 1);
    EXPECT_EQ(rig.CountLogs("token-text"), 0);

    // The social id of the new account is the token's, and gems go by the server's number rule.
    const auto facebook = WaitEvent(*peer, "createFacebookUser");
    ASSERT_TRUE(facebook);
    EXPECT_EQ(engine::Find(PayloadOf(*facebook), "fbID")->get<std::string>(), "fb-token-user");
    const auto save = WaitEvent(*peer, "saveData");
    ASSERT_TRUE(save);
    // 12345678 cut to seven significant digits is 1.234568E+07, which reads back as 12345680. The
    // text is checked as well, since the parsed number alone would not show the exponent form.
    EXPECT_EQ(engine::Find(PayloadOf(*save), "goldCoins")->get<double>(), 12345680.0);
    EXPECT_NE(engine::GetString(engine::Find(save->json, "raw"), "").find(R"("goldCoins":1.234568E+07)"), std::string::npos);
}

TEST_F(LinkPayloads, TheDailyBonusClaimSendsTheNineUnlockFlagsInOrderAndTheForcedAdsConfigNone) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setGuestID("guest-1");
    // One flag of each booster kind, landing first and last among the nine. The seven between stay
    // false, so a shifted or reversed order would show.
    PPBoosterData::setIGBUnlocked(IGBBubbleType::ColorBomb);
    PPBoosterData::setPGBUnlocked(PGBType::ExtraBubbles);
    ASSERT_TRUE(Connect(*peer));
    link->claimDailyBonus();
    const auto claim = WaitEvent(*peer, "claimDailyBonus");
    ASSERT_TRUE(claim);
    const std::string raw = engine::GetString(engine::Find(claim->json, "raw"), "");
    // Matched as one piece of text, so member names, their order and the absence of extra members
    // are all tested at once.
    EXPECT_NE(raw.find(R"({"id":"guest-1","boosterLockStatus":{"colorBomb":true,"rainbowBubble":false,)"
                       R"("horizontalBomb":false,"tapAndBlast":false,"beam":false,"hook":false,"superSwap":false,)"
                       R"("chargeFill":false,"extraBubbles":true}})"),
              std::string::npos)
        << raw;

    link->getForcedAdsParameters([](const ForceAdsHelper::Params&) {});
    const auto config = WaitEvent(*peer, "getForcedAdsConfig");
    ASSERT_TRUE(config);
    // Both fallbacks are the wrong answer, so a record lacking either member fails.
    EXPECT_FALSE(engine::GetBool(engine::Find(config->json, "hasPayload"), true));
    EXPECT_TRUE(engine::GetBool(engine::Find(config->json, "ack"), false));
    const std::string configRaw = engine::GetString(engine::Find(config->json, "raw"), "");
    // Cuts off what the packet has before its array. The rest must hold the event name alone: no
    // null or empty object stands in for the missing payload.
    EXPECT_EQ(configRaw.substr(configRaw.find('[')), R"(["getForcedAdsConfig"])");
}
