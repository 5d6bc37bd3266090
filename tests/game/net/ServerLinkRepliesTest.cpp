// What the answers of the real game peer become: the guest id, a social login new to the server
// or known to it (the server's copy then replaces the progress, or nothing at all when it does not
// read), the synchronisation, the lists that hand answers on, the pacing values and the premium
// flag; and a malformed answer to any handler, which takes that handler's failure path.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/MemoryPrefsStore.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPSocialData.h"
#include "game/frame/OnlineEvents.h"
#include "sdk/SocialNetwork.h"
#include "tests/game/net/LinkFixture.h"

using namespace link_test;
using namespace Vorrendal;
using engine::Json;

namespace {

using LinkReplies = PeerLink;

// A copy of the whole store, taken before and after an answer to prove that nothing was written.
// The cast to a reference throws if the current store is not the in-memory one, so a wrong set-up
// cannot pass unnoticed.
engine::MemoryPrefsStore::Values Contents() {
    return dynamic_cast<engine::MemoryPrefsStore&>(engine::PrefsStore::Current()).AllValues();
}

// A server copy of `levels` won levels, with the server's player id when one is given.
Json ServerCopy(int levels, const char* id) {
    // Level i + 1 gets the score 100 + i, so each level can be recognised: with 30 levels, level
    // 30 has 129 and the next level is 31. The 40 gems differ from the amounts the tests store
    // locally, which shows whether the copy was applied.
    Json copy = Json::object();
    // A null id leaves the member out altogether. A social login refuses such a copy, while a
    // synchronize accepts it.
    if (id) copy["id"] = id;
    copy["goldCoins"] = 40;
    copy["adCoins"] = 2;
    Json list = Json::array();
    for (int i = 0; i < levels; ++i) list.push_back({{"stars", 2}, {"score", 100 + i}, {"goldenPin", false}});
    copy["levels"] = list;
    copy["powerUps"] = Json::parse(R"({"colorBomb":1,"rainbowBubble":1,"horizontalBomb":1,"TapAndBlast":1,"beam":1,)"
                                   R"("hook":1,"chargeFill":2,"extraBubbles":2,"superSwap":2})");
    // The count is a number but the time is text, and the copy is expected to read in this mixed
    // form.
    copy["lives"] = {{"count", 4}, {"timeToNextLife", "123"}};
    copy["numPiggyCoins"] = 10;
    copy["customData"] = {{"currencyConversion", true}};
    return copy;
}

// Keeps the info lines that begin with the prefix, in logged order, so a test can compare which
// events were reported and their sequence. rfind with position 0 looks at the start of the text
// only.
std::vector<std::string> AnalyticsLines(const testing_support::TestRig& rig) {
    std::vector<std::string> lines;
    for (const std::string& text : rig.LogTexts(engine::LogLevel::Info))
        if (text.rfind("Analytics: ", 0) == 0) lines.push_back(text);
    return lines;
}

// FacebookSaveLoaded's raises while it lives.
struct SaveLoaded {
    // The callback holds this object's address, so it must stay where it was made until the
    // destructor removes the token. The list is declared before the token and therefore exists
    // before the first raise can arrive.
    SaveLoaded() : token(ServerCommunicator::FacebookSaveLoaded.Add([this](bool v) { values.push_back(v); })) {}
    ~SaveLoaded() { ServerCommunicator::FacebookSaveLoaded.Remove(token); }
    std::vector<bool> values;
    engine::NoticeToken token;
};

}  // namespace

// The first part checks the guest made by opening a connection with no stored id; the table then
// calls createGuest directly with other answers. The stored id carries over from row to row.
TEST_F(LinkReplies, TheFirstConnectionMakesAGuestAndEachCreationAnswerTakesItsPath) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    // Listening starts before Connect, because the creation is sent by the opening itself.
    Listener created(OnlineEvents::EServerGuestCreated);
    ASSERT_TRUE(Connect(*peer));
    ASSERT_TRUE(PumpUntil([&] { return created.values.size() == 1; }));
    EXPECT_EQ(PPSocialData::getGuestID(), "guest-1");
    const Json first = Json::parse(R"({"status":"success","data":{"id":"guest-1","loginState":"newLogin"}})");
    EXPECT_EQ(created.values[0], engine::MaybeJson(first));
    EXPECT_EQ(rig.CountLogs("Create guest callback received " + engine::Dump(first)), 1);
    EXPECT_EQ(rig.CountLogs("Login button guest creation data is " + engine::Dump(first)), 1);
    // A new player is reported as a created role and then as a login; the order is part of the
    // check.
    EXPECT_EQ(AnalyticsLines(rig), (std::vector<std::string>{"Analytics: af_createrole", "Analytics: af_login"}));

    struct Case {
        const char* what;
        Json mode;
        std::string storedAfter;
        std::vector<std::string> analytics;
        bool failedLine;
        bool createdLine;
    };
    // The answer's status and the loginState in its data are separate. Under success, loginState
    // picks the analytics: newLogin gives both lines, oldLogin the login alone. A status of
    // newLogin still stores the id but reports no analytics and logs both the failure line and
    // "Guest Created".
    const std::vector<Case> cases = {
        {"a player the server knows", {{"mode", "success"}, {"data", {{"id", "guest-old"}, {"loginState", "oldLogin"}}}},
         "guest-old", {"Analytics: af_login"}, false, false},
        {"the status newLogin", {{"mode", "newLogin"}, {"data", {{"id", "guest-new"}}}}, "guest-new", {}, true, true},
        {"failed", {{"mode", "failed"}}, "guest-new", {}, true, false},
        {"a success without an id keeps the stored one", {{"mode", "success"}, {"data", {{"loginState", "newLogin"}}}},
         "guest-new", {"Analytics: af_createrole", "Analytics: af_login"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetMode(*peer, "createGuest", c.mode));
        // Lines and raises of the row before are dropped ahead of the send, so the counts belong
        // to this answer.
        rig.ClearLogs();
        created.values.clear();
        link->createGuest();
        ASSERT_TRUE(PumpUntil([&] { return !created.values.empty(); }));
        EXPECT_EQ(PPSocialData::getGuestID(), c.storedAfter);
        EXPECT_EQ(AnalyticsLines(rig), c.analytics);
        EXPECT_EQ(rig.CountLogs("Creating guest user failed"), c.failedLine ? 1 : 0);
        EXPECT_EQ(rig.CountLogs("Guest Created"), c.createdLine ? 1 : 0);
        // Listeners get an object on the failure rows too, so they can read a status from it.
        ASSERT_TRUE(created.values[0].has_value());
        EXPECT_TRUE(created.values[0]->is_object());
    }
}

// Follows one player through the possible answers to createFacebookUser. The two notice lists are
// not cleared, so their sizes run on: 1 after the missing token, still 1 after the rejected
// copies, then 2, 3 and 4.
TEST_F(LinkReplies, ASocialAccountNewToTheServerKeepsTheProgressAndAKnownOneReplacesItWhole) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setGuestID("guest-1");
    PPEconomyData::setGemsAmount(500);
    PPLevelData::setNextLevel(5);
    ASSERT_TRUE(Connect(*peer));
    ASSERT_TRUE(PumpUntil([&] { return link->dictTimeoutRoutines.empty(); }));
    Listener logins(OnlineEvents::EServerFacebookLogin);
    SaveLoaded loaded;

    // Without an access token nothing goes, and the caller still hears the failure.
    link->createFacebookUser();
    // No pumping comes before these checks: without a token both notices are raised inside the
    // call.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "no social access token"), 1);
    EXPECT_EQ(loaded.values, std::vector<bool>{false});
    EXPECT_EQ(logins.values.size(), 1u);
    // From here on the requests really go to the peer. The user id given here is the one expected
    // in the store after a login.
    sdk::SocialNetwork::SetCurrentAccessToken(sdk::AccessToken{"fb-user-1", "token-text-1"});

    // A copy that does not read, or without the server's player id: nothing stored, nothing raised.
    const Json unreadable = [] {
        // This copy has a player id, so its levels are its one defect; the other copy in the loop
        // reads well and lacks just the id. Each cause of rejection is thus tested alone.
        Json copy = ServerCopy(3, "server-guest");
        copy["levels"] = "not a list";
        return copy;
    }();
    for (const Json& data : {unreadable, ServerCopy(3, nullptr)}) {
        SCOPED_TRACE(engine::Dump(data));
        ASSERT_TRUE(SetMode(*peer, "createFacebookUser", {{"mode", "oldLogin"}, {"data", data}}));
        // The store is compared as a whole, so a half-applied copy, such as gems written before
        // the levels failed to read, would be found.
        const auto before = Contents();
        // The log is kept through the test for the token check at its end, so progress is seen as
        // growth over this count and not as a fixed number.
        const int rejected = rig.CountLogs("Server save rejected: ");
        const int loginsReported = rig.CountLogs("Analytics: af_login");
        link->createFacebookUser();
        // A rejected copy raises no notice, which leaves the log line as the sign that the answer
        // was handled.
        ASSERT_TRUE(PumpUntil([&] { return rig.CountLogs("Server save rejected: ") > rejected; }));
        // Time for a notice that should not come.
        rig.PumpFor(100ms);
        EXPECT_TRUE(Contents() == before) << "the store is unchanged, key by key";
        EXPECT_EQ(logins.values.size(), 1u);
        EXPECT_EQ(loaded.values.size(), 1u);
        EXPECT_EQ(rig.CountLogs("Analytics: af_login"), loginsReported);
    }

    // New to the server: the social id joins the local progress.
    ASSERT_TRUE(SetMode(*peer, "createFacebookUser", {{"mode", "newLogin"}}));
    link->createFacebookUser();
    ASSERT_TRUE(PumpUntil([&] { return loaded.values.size() == 2; }));
    // Among the answers here, true comes just for the account new to the server; a replaced
    // progress and a failure both report false.
    EXPECT_EQ(loaded.values[1], true);
    EXPECT_TRUE(PPSocialData::isFacebookLoggedIn());
    // The social id now stored is the token's user id, while the guest id and the 500 gems stay.
    EXPECT_EQ(PPSocialData::getFBID(), "fb-user-1");
    EXPECT_EQ(PPSocialData::getGuestID(), "guest-1");
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 500);
    EXPECT_EQ(rig.CountLogs("Facebook SDK Login new"), 1);
    ASSERT_EQ(logins.values.size(), 2u);
    EXPECT_EQ(engine::GetString(engine::Find(logins.values[1], "status"), ""), "newLogin");

    // Known to the server: its copy of 30 levels replaces everything.
    ASSERT_TRUE(SetMode(*peer, "createFacebookUser", {{"mode", "oldLogin"}, {"data", ServerCopy(30, "server-guest")}}));
    // The server's copy now has an id and reads, so the same status that was rejected above goes
    // through.
    link->createFacebookUser();
    ASSERT_TRUE(PumpUntil([&] { return loaded.values.size() == 3; }));
    EXPECT_EQ(loaded.values[2], false);
    // Thirty won levels put the player at level 31, where the local progress had 5.
    EXPECT_EQ(PPLevelData::getNextLevel(), 31);
    EXPECT_TRUE(PPSocialData::isFacebookLoggedIn());
    // The guest id now comes from the copy, but the social id is still the token's.
    EXPECT_EQ(PPSocialData::getGuestID(), "server-guest");
    EXPECT_EQ(PPSocialData::getFBID(), "fb-user-1");
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 40);
    // Level 30 is item 29 of the list, with the score 100 + 29.
    EXPECT_EQ(PPLevelData::GetHighScore(30), 129);
    EXPECT_EQ(rig.CountLogs("Facebook Server Login old"), 1);
    EXPECT_EQ(logins.values.size(), 3u);

    // Any other status stores nothing and is still heard.
    ASSERT_TRUE(SetMode(*peer, "createFacebookUser", {{"mode", "failed"}}));
    // Taken after the replacement, so the failure must keep the server's values, not the earlier
    // local ones.
    const auto before = Contents();
    link->createFacebookUser();
    ASSERT_TRUE(PumpUntil([&] { return loaded.values.size() == 4; }));
    EXPECT_EQ(loaded.values[3], false);
    EXPECT_TRUE(Contents() == before);
    EXPECT_EQ(rig.CountLogs("token-text-1"), 0) << "no token in any line";
}

// The status says whose copy holds: on success the local one stays, on failed the one in the
// answer is applied. The login counts as complete after both, and stays open on another status.
TEST_F(LinkReplies, ASynchronizeSuccessKeepsTheLocalCopyAndFailedAppliesTheServers) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setFBID("fb-1");
    PPEconomyData::setGemsAmount(500);
    ASSERT_TRUE(Connect(*peer));
    ASSERT_TRUE(PumpUntil([&] { return link->dictTimeoutRoutines.empty(); }));
    // The stored social id makes the opening send loginFacebook, and its successful answer needs
    // no synchronize. The table below therefore starts with none recorded.
    ASSERT_EQ(EventCount(*peer, "loginFacebook"), 1u);
    EXPECT_EQ(EventCount(*peer, "synchronize"), 0u) << "the server agreed at once";
    struct Case {
        const char* what;
        Json mode;
        bool completed;
        int gems;
        const char* line;
    };
    const Json unreadable = Json::object({{"levels", 3}});
    // The gems run on from row to row: 500 until the second row applies the server's 40, which the
    // last two rows leave alone. The third row shows that a rejected copy still completes the
    // login. The second has no player id, which a synchronize does not ask for.
    const Case cases[] = {
        {"success", {{"mode", "success"}}, true, 500, nullptr},
        {"failed with the server's copy", {{"mode", "failed"}, {"data", ServerCopy(2, nullptr)}}, true, 40,
         "Updated saved data"},
        {"failed with a copy that does not read", {{"mode", "failed"}, {"data", unreadable}}, true, 40,
         "Server save rejected: "},
        {"any other status", {{"mode", "reply"}, {"reply", Json::array({{{"status", "busy"}}})}}, false, 40,
         "Server synchronize error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetMode(*peer, "synchronize", c.mode));
        // Reset by hand, so that a true afterwards was set by this answer.
        link->isLoginCompleted = false;
        rig.ClearLogs();
        link->synchronize();
        ASSERT_TRUE(PumpUntil([&] { return rig.CountLogs("Sync callback received ") == 1; }));
        EXPECT_EQ(link->isLoginCompleted, c.completed);
        EXPECT_EQ(PPEconomyData::getGemsAmount(), c.gems);
        if (c.line) {
            EXPECT_EQ(rig.CountLogs(c.line), 1);
        }
    }

    // A social login the server does not agree with goes on to synchronise.
    ASSERT_TRUE(SetMode(*peer, "loginFacebook", {{"mode", "failed"}}));
    link->loginFacebook();
    // The four rows sent synchronize records 0 to 3, so index 4 is the one caused by the refused
    // login.
    ASSERT_TRUE(WaitEvent(*peer, "synchronize", 4));
    EXPECT_EQ(rig.CountLogs("Login facebook callback received [{\"status\":\"failed\"}]"), 1);
}

// Each of these answers is handed to its list as the first item of the acknowledgement, not as the
// array around it.
TEST_F(LinkReplies, ThePassingOnAnswersReachTheirListsAsTheyCame) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setFBID("fb-1");
    ASSERT_TRUE(Connect(*peer));
    // The list is held by reference, so the Listener made in the loop hooks into the game's own
    // list.
    struct Case {
        const char* event;
        std::function<void()> send;
        JSONEvent& list;
        const char* line;
        Json item;
    };
    const std::vector<Case> cases = {
        {"sendLife", [&] { link->sendLife("fb-2", "Ann", "r-1"); }, OnlineEvents::EServerLifeSent,
         "Received send life callback ",
         Json::parse(R"({"status":"success","request":{"_id":"request-sendLife","fbIDSender":"fb-1","fbIDReceiver":"fb-2"}})")},
        {"requestLife", [&] { link->requestLife("fb-2", "Ann"); }, OnlineEvents::EServerLifeRequested,
         "Received request life callback ",
         Json::parse(
             R"({"status":"success","request":{"_id":"request-requestLife","fbIDSender":"fb-1","fbIDReceiver":"fb-2"}})")},
        {"acceptLife", [&] { link->acceptLife("r-9", "fb-2"); }, OnlineEvents::EServerLifeAccepted,
         "Received accept life callback ", Json::parse(R"({"status":"success","requestID":"r-9"})")},
        {"getUserRequests", [&] { link->getUserRequests(); }, OnlineEvents::EServerUserRequestsReceived,
         "Received user requests callback ",
         Json::parse(R"({"status":"success","data":{"requests":[],"livesReceived":[]}})")},
        {"getHighScores", [&] { link->getHighScores(7, Json::array({"fb-2"})); }, OnlineEvents::EServerGetHighscores,
         "Get Highscores callback ", Json::parse(R"({"status":"success","data":{"highScores":[]},"levelNumber":7})")},
        {"getDailyBonusStatus", [&] { link->requestDailyBonusStatus(); }, OnlineEvents::EServerReceivedDailyBonusStatus,
         "Received dailybonus status callback ", Json::parse(R"({"status":"success","data":{"status":"available"}})")},
        {"claimDailyBonus", [&] { link->claimDailyBonus(); }, OnlineEvents::EServerReceivedDailyBonusReward,
         "Received dailybonus claim callback ", Json::parse(R"({"status":"success","data":{"rewards":[]}})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Listener heard(c.list);
        rig.ClearLogs();
        c.send();
        ASSERT_TRUE(PumpUntil([&] { return !heard.values.empty(); }));
        // A short wait after the first raise, so that a second one would be counted.
        rig.PumpFor(50ms);
        ASSERT_EQ(heard.values.size(), 1u);
        EXPECT_EQ(heard.values[0], engine::MaybeJson(c.item));
        EXPECT_EQ(rig.CountLogs(c.line), 1);
    }

    // A time-out reaches the scoreboard with its level.
    ASSERT_TRUE(SetMode(*peer, "getHighScores", {{"mode", "drop"}}));
    Listener scores(OnlineEvents::EServerGetHighscores);
    link->getHighScores(12, Json::array());
    // Record 0 is the request from the table; index 1 makes sure this one arrived before the time
    // is stepped on.
    ASSERT_TRUE(WaitEvent(*peer, "getHighScores", 1));
    // 305 frames are 5.08 s, just past the limit.
    rig.Step(305);
    ASSERT_EQ(scores.values.size(), 1u);
    // The peer gave no answer here, so the link itself adds the level number to the time-out; the
    // scoreboard can tell which level failed.
    EXPECT_EQ(scores.values[0], engine::MaybeJson(Json::parse(R"({"status":"timeout","levelNumber":12})")));
}

// A failure never reaches these two callbacks, so the tests wait for the log line of the handled
// answer and then count the calls, which must be one or none.
TEST_F(LinkReplies, ThePacingValuesAndThePremiumFlagReachTheirCallbacksOnlyOnAWholeSuccess) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setGuestID("guest-1");
    ASSERT_TRUE(Connect(*peer));
    const Json full = {{"initializeAdLevel", 9}, {"displayAdFrequency", 2}, {"inactiveSessDaysLimit", 3},
                       {"skipLevelCount", 4}, {"displayIapPopupMod", 5}};
    // Returns a copy of the whole data with one member changed. A null value means the member is
    // removed, not sent as null.
    const auto with = [&full](const char* member, Json value) {
        Json data = full;
        if (value.is_null())
            data.erase(member);
        else
            data[member] = std::move(value);
        return data;
    };
    struct PacingCase {
        const char* what;
        Json mode;
        std::optional<ForceAdsHelper::Params> params;
    };
    // The five numbers differ from one another, so a swapped pair would show. 12.7 becomes 12, not
    // 13, while one missing or textual value rejects the whole set instead of falling back to a
    // default.
    const PacingCase pacing[] = {
        {"whole", {{"mode", "success"}, {"data", full}}, ForceAdsHelper::Params(9, 2, 3, 4, 5)},
        {"a fraction is truncated", {{"mode", "success"}, {"data", with("skipLevelCount", 12.7)}},
         ForceAdsHelper::Params(9, 2, 3, 12, 5)},
        {"a value missing", {{"mode", "success"}, {"data", with("displayAdFrequency", nullptr)}}, std::nullopt},
        {"a value that is text", {{"mode", "success"}, {"data", with("displayIapPopupMod", "3")}}, std::nullopt},
        {"failed", {{"mode", "failed"}}, std::nullopt},
    };
    for (const PacingCase& c : pacing) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetMode(*peer, "getForcedAdsConfig", c.mode));
        rig.ClearLogs();
        std::vector<ForceAdsHelper::Params> got;
        link->getForcedAdsParameters([&got](const ForceAdsHelper::Params& p) { got.push_back(p); });
        ASSERT_TRUE(PumpUntil([&] { return rig.CountLogs("getForcedAdsConfig callback:  ") == 1; }));
        // Zero is checked as strictly as one: a call with partly filled values would fail here.
        ASSERT_EQ(got.size(), c.params ? 1u : 0u);
        if (c.params) {
            EXPECT_TRUE(got[0] == *c.params);
        }
    }
    // An empty optional means no call at all, which is not the same as a call with false.
    struct PremiumCase {
        const char* what;
        Json mode;
        std::optional<bool> premium;
    };
    // The text "true" is not taken for the flag: the answer counts as unusable and the callback
    // stays silent.
    const PremiumCase premium[] = {
        {"a paying player", {{"mode", "success"}, {"data", {{"premiumUser", true}}}}, true},
        {"not one", {{"mode", "success"}, {"data", {{"premiumUser", false}}}}, false},
        {"a flag that is text", {{"mode", "success"}, {"data", {{"premiumUser", "true"}}}}, std::nullopt},
        {"failed", {{"mode", "failed"}}, std::nullopt},
    };
    for (const PremiumCase& c : premium) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetMode(*peer, "isPremiumUser", c.mode));
        rig.ClearLogs();
        std::vector<bool> got;
        link->getPremiumUserParam([&got](bool p) { got.push_back(p); });
        ASSERT_TRUE(PumpUntil([&] { return rig.CountLogs("isPremiumUser callback:  ") == 1; }));
        ASSERT_EQ(got.size(), c.premium ? 1u : 0u);
        if (c.premium) {
            EXPECT_EQ(got[0], *c.premium);
        }
    }
}

// Sends four kinds of malformed answer to thirteen handlers, 52 rounds in one session. Each round
// must end with the store unchanged, and where a handler has a list, with one raise that carries
// an object.
TEST_F(LinkReplies, AMalformedReplyToAnyHandlerTakesItsFailurePathAndKeepsWhatIsStored) {
    auto peer = StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    PPSocialData::setGuestID("guest-1");
    PPSocialData::setFBID("fb-1");
    PPEconomyData::setGemsAmount(321);
    PPLevelData::setNextLevel(4);
    // Without a token createFacebookUser would fail before sending, and its malformed answer would
    // not be tested.
    sdk::SocialNetwork::SetCurrentAccessToken(sdk::AccessToken{"fb-1", "token"});
    ASSERT_TRUE(Connect(*peer));
    ASSERT_TRUE(PumpUntil([&] { return link->dictTimeoutRoutines.empty(); }));
    SaveLoaded loaded;
    int pacingCalls = 0;
    int premiumCalls = 0;
    // The list is null for the handlers that have no list to raise; their outcome is checked by
    // log lines or by the two call counters.
    struct Handler {
        const char* event;
        std::function<void()> send;
        const char* answerLine;  // logged once the answer was handled
        JSONEvent* list;
    };
    const std::vector<Handler> handlers = {
        {"createGuest", [&] { link->createGuest(); }, "Login button guest creation data is ",
         &OnlineEvents::EServerGuestCreated},
        {"createFacebookUser", [&] { link->createFacebookUser(); }, "Server login data is ",
         &OnlineEvents::EServerFacebookLogin},
        {"loginFacebook", [&] { link->loginFacebook(); }, "Login facebook callback received ", nullptr},
        {"synchronize", [&] { link->synchronize(); }, "Sync callback received ", nullptr},
        {"sendLife", [&] { link->sendLife("fb-2", "Ann", ""); }, "Received send life callback ",
         &OnlineEvents::EServerLifeSent},
        {"requestLife", [&] { link->requestLife("fb-2", "Ann"); }, "Received request life callback ",
         &OnlineEvents::EServerLifeRequested},
        {"acceptLife", [&] { link->acceptLife("r-1", "fb-2"); }, "Received accept life callback ",
         &OnlineEvents::EServerLifeAccepted},
        {"getUserRequests", [&] { link->getUserRequests(); }, "Received user requests callback ",
         &OnlineEvents::EServerUserRequestsReceived},
        {"getHighScores", [&] { link->getHighScores(3, Json::array()); }, "Get Highscores callback ",
         &OnlineEvents::EServerGetHighscores},
        {"getDailyBonusStatus", [&] { link->requestDailyBonusStatus(); }, "Received dailybonus status callback ",
         &OnlineEvents::EServerReceivedDailyBonusStatus},
        {"claimDailyBonus", [&] { link->claimDailyBonus(); }, "Received dailybonus claim callback ",
         &OnlineEvents::EServerReceivedDailyBonusReward},
        {"getForcedAdsConfig",
         [&] { link->getForcedAdsParameters([&pacingCalls](const ForceAdsHelper::Params&) { ++pacingCalls; }); },
         "getForcedAdsConfig callback:  ", nullptr},
        {"isPremiumUser", [&] { link->getPremiumUserParam([&premiumCalls](bool) { ++premiumCalls; }); },
         "isPremiumUser callback:  ", nullptr},
    };
    const char* modes[] = {"malformedEmpty", "malformedNotObject", "malformedNoStatus", "malformedData"};
    for (const char* mode : modes) {
        for (const Handler& h : handlers) {
            SCOPED_TRACE(std::string(h.event) + ", " + mode);
            ASSERT_TRUE(SetMode(*peer, h.event, {{"mode", mode}}));
            // A Listener cannot be copied, so it is built in place inside the optional, and only
            // for handlers with a list. It goes at the end of the round and hears nothing of the
            // next one.
            std::optional<Listener> heard;
            if (h.list) heard.emplace(*h.list);
            const size_t loadedBefore = loaded.values.size();
            // Taken anew each round, so a change is pinned to the handler and mode named in the
            // trace.
            const auto before = Contents();
            rig.ClearLogs();
            h.send();
            ASSERT_TRUE(PumpUntil([&] { return rig.CountLogs(h.answerLine) == 1; }));
            // A synchronize sent from the social login's failure path is answered too.
            ASSERT_TRUE(PumpUntil([&] { return link->dictTimeoutRoutines.empty(); }));
            // Put back because handlers reach each other: a failed loginFacebook sends a
            // synchronize, which must find the normal answer and not the malformed one left from
            // its own round.
            ASSERT_TRUE(SetMode(*peer, h.event, {{"mode", "success"}}));

            EXPECT_TRUE(Contents() == before) << "stored values kept";
            const bool noItem = std::string(mode) == "malformedEmpty" || std::string(mode) == "malformedNotObject";
            // The warning is for answers without an object as first item, which are the empty list
            // and the non-object. An object lacking its status or holding bad data fails later, in
            // the handler, without this line.
            EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, std::string("Server: malformed reply to ") + h.event),
                      noItem ? 1 : 0);
            if (heard) {
                ASSERT_EQ(heard->values.size(), 1u);
                ASSERT_TRUE(heard->values[0].has_value());
                EXPECT_TRUE(heard->values[0]->is_object());
            }
            // This handler has a second notice to raise: whoever waits for the social login hears
            // false once per malformed answer.
            if (std::string(h.event) == "createFacebookUser") {
                EXPECT_EQ(loaded.values.size(), loadedBefore + 1);
                EXPECT_FALSE(loaded.values.back());
            }
            // malformedData is left out of this check and the next; the three other modes must be
            // treated like a refusal and go on to synchronise.
            if (std::string(h.event) == "loginFacebook" && std::string(mode) != "malformedData") {
                EXPECT_EQ(rig.CountLogs("Sync callback received "), 1) << "the failure path synchronises";
            }
            if (std::string(h.event) == "synchronize" && std::string(mode) != "malformedData") {
                EXPECT_EQ(rig.CountLogs("Server synchronize error"), 1);
            }
        }
    }
    // Counted over all rounds, so not one malformed answer got through to either callback.
    EXPECT_EQ(pacingCalls, 0);
    EXPECT_EQ(premiumCalls, 0);
    EXPECT_EQ(PPSocialData::getGuestID(), "guest-1");
    EXPECT_EQ(PPSocialData::getFBID(), "fb-1");
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 321);
}
