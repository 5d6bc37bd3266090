/*
 * Carries the game's requests to the server over one Socket.IO connection and turns the answers
 * into stored ids, save updates, analytics and notices. setSocket configures the bound component
 * and connects; an opened connection then picks a login from the stored accounts. Requests leave
 * through sendSocketEvent, which pairs a callback with a time-out routine in dictTimeoutRoutines,
 * and whichever side removes the entry first gives the answer. Handlers read item 0 of the answer
 * through ItemOf, so the link's own failure answers take the same path as the server's. Until
 * setSocket has bound a component, requests count as disconnected.
 */
#include "game/net/ServerCommunicator.h"

#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/net/SocketIOComponent.h"
#include "engine/platform/BinaryDateTime.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WallClock.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPSaveData.h"
#include "game/data/PPSocialData.h"
#include "game/frame/GameSettings.h"
#include "game/frame/OnlineEvents.h"
#include "game/social/Analytics.h"
#include "sdk/SocialNetwork.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Server: ");

}  // namespace

using engine::Json;
namespace Log = engine::Log;

namespace {

// A tick is 100 ns, so 10,000 ticks make a millisecond and 60 * 1000 * 10,000 = 600,000,000 make a
// minute.
constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerMinute = 60 * 1000 * kTicksPerMillisecond;

// The save members each request carries, in their order.
constexpr std::initializer_list<const char*> kGuestSaveMembers = {"goldCoins", "levels", "powerUps", "lives"};
// Holds the four guest members too; synchronize and saveDataOnServer send this list, createGuest
// the shorter one.
constexpr std::initializer_list<const char*> kFullSaveMembers = {
    "goldCoins",      "adCoins",          "levels",           "powerUps",
    "lives",          "numPiggyCoins",    "recipeUnlocked",   "chapterReward",
    "collectionReward", "claimedRewardFromChapter", "customData"};

// The game runs on desktops only.
constexpr const char* kOsType = "Others";

// UTC ticks moved by the local offset: at +120 minutes this adds 120 * 600,000,000 =
// 72,000,000,000 ticks. Two calls can return the same value, so sendSocketEvent still has to make
// its key unique.
int64_t LocalTicksNow() {
    return engine::BinaryDateTime::NowUtc().UtcTicks() +
           static_cast<int64_t>(engine::WallClock::LocalOffsetMinutes()) * kTicksPerMinute;
}

// Built in the shape of a server answer, a list with one object, so that handlers need no separate
// path: "timeout" gives [{"status":"timeout"}].
Json LinkAnswer(const char* status) { return Json::array({Json::object({{"status", status}})}); }

// Item 0 of an answer, or {} after a log line when the server sent none or not an object: every
// handler then takes its failure path and every list raise carries an object.
Json ItemOf(const std::string& event, const Json& answer) {
    // An empty list and a list such as ["x"] both end in {}, whose missing status matches none of
    // the statuses the handlers test for.
    const Json* item = engine::At(answer, 0);
    if (item && item->is_object()) return *item;
    kLog.Warning("malformed reply to " + event);
    return Json::object();
}

// The empty default stands for "no status", which the handlers treat like an unknown one.
std::string StatusOf(const Json& item) { return engine::GetString(engine::Find(item, "status"), ""); }

const Json* DataOf(const Json& item) { return engine::Find(item, "data"); }

// A member the save lacks is left out of the payload rather than sent as null. The save is read
// once, so the copied members come from the same snapshot.
void CopySaveMembers(Json& payload, std::initializer_list<const char*> members) {
    const Json save = PPSaveData::getSavedData();
    for (const char* member : members)
        if (const Json* value = engine::Find(save, member)) payload[member] = *value;
}

// "data"."id" as a player id: a text that is not empty.
std::optional<std::string> PlayerIdOf(const Json& item) {
    const std::string id = engine::GetString(engine::Find(DataOf(item), "id"), "");
    if (id.empty()) return std::nullopt;
    return id;
}

// A malformed reply must not erase the player's server identity.
void StoreGuestId(const Json& item) {
    // The stored id is overwritten only by a non-empty one; otherwise later requests keep using
    // the id they had.
    if (const std::optional<std::string> id = PlayerIdOf(item))
        PPSocialData::setGuestID(*id);
    else
        kLog.Warning("the answer to createGuest holds no player id; the stored one stays");
}

}  // namespace

// Extends the base's service object with a child that holds the socket component, leaving the
// connection itself to setSocket.
engine::GameObject* ServerCommunicator::BuildServiceObject() {
    engine::GameObject* root = Singleton::BuildServiceObject();
    engine::GameObject* child = engine::World::Current().CreateObject(kSocketObjectName, root);
    // Nothing connects before the start-up activates it and binds it.
    child->SetActive(false);
    // Added after the child was made inactive, so the component is never on an active object
    // before the start-up is ready for it.
    child->AddComponent<engine::SocketIOComponent>();
    return root;
}

// Works in a fixed order: bind, check the address, configure, register the notices, then connect.
// Each early return leaves canConnect_ false, which also keeps OnApplicationPause from connecting
// later.
void ServerCommunicator::setSocket(engine::SocketIOLink* component) {
    if (socket.Get()) {
        kLog.Warning("a socket is bound already; the second one is ignored");
        return;
    }
    // A null component leaves the link unbound, so a later call with a real one still passes the
    // check above.
    socket = component;
    if (!component) {
        kLog.Error("no socket component to bind");
        return;
    }
    const GameSettings& settings = GameSettings::Current();
    // The production server is used only by a non-debug build with analytics enabled; any other
    // combination talks to the development server.
    const bool production = !engine::kDebugBuild && Analytics::enableAnalytics;
    const GameServerAddress address =
        GameSettings::Address(production ? settings.gameServer.production : settings.gameServer.development, production);
    if (!address.Ok()) {
        // Bound all the same: the start-up runs once and every request answers "disconnected".
        Log::Error(address.error);
        return;
    }
    url_ = address.url;
    component->SetUrl(url_);
    component->SetCaFile(settings.caFile);
    component->SetConnectTimeout(settings.connectTimeoutMs);
    component->Initialise();
    // The handlers keep a reference to look up again, not a raw this, because a notice may arrive
    // after the service is gone.
    const engine::Ref<ServerCommunicator> self(this);
    // Registered before Connect, so that the first "open" already has a handler.
    for (const char* notice : {"open", "close", "error"}) {
        component->On(notice, [self](const engine::SocketIONotice& raised) {
            if (ServerCommunicator* link = self.Get()) link->StartRoutine(socketNotice(link, raised));
        });
    }
    component->SetReconnectDelay(kReconnectDelayMs);
    component->SetAutoConnect(true);
    // Set just before the first Connect, once address and handlers are in place; from here a
    // return from the background may connect again.
    canConnect_ = true;
    component->Connect();
}

// The notice is taken by value because the routine suspends before using it: the copy lives in the
// coroutine's frame, while the component's own object may be gone by the next frame. Any name
// other than "open" or "close" is handled as an error.
engine::Routine ServerCommunicator::socketNotice(ServerCommunicator* self, engine::SocketIONotice notice) {
    co_await engine::NextFrame();
    if (notice.name == "open")
        self->onSocketOpen();
    else if (notice.name == "close")
        self->onSocketClose(notice);
    else
        self->onSocketError(notice);
}

// Moves the link to connected and starts the login. OnConnect runs before the state changes, so
// its handlers still see IsConnected() as false, while handlers of ESocketConnected see true.
void ServerCommunicator::onSocketOpen() {
    const engine::SocketIOLink* link = socket.Get();
    // Only an open connection with its id counts, once.
    if (!link || link->Id().empty() || socketState == EnumSocketState::connected) return;
    Log::Info("Socket connected " + url_);
    OnConnect.Raise();
    // Emptied so that a later reconnect does not run the same handlers again.
    OnConnect.Clear();
    socketState = EnumSocketState::connected;
    OnlineEvents::ESocketConnected.Raise(Json::object());
    // onSynchronize and a return from the background set the flag and a pause clears it, so a
    // reconnect with the flag still set sends no second login.
    if (!isLoginCompleted) logInOnConnect();
}

// A social account wins over a guest id when both are stored; with neither, the server is asked
// for a new guest.
void ServerCommunicator::logInOnConnect() {
    if (PPSocialData::isFacebookLoggedIn()) {
        loginFacebook();
        Analytics::trackLogin();
    } else if (PPSocialData::isLoggedInGuest()) {
        loginGuest();
        Analytics::trackLogin();
    } else {
        createGuest();  // its answer reports the login
    }
}

// Leaves isLoginCompleted as it is: a dropped connection alone does not undo a finished login.
void ServerCommunicator::onSocketClose(const engine::SocketIONotice& notice) {
    Log::Info("Socket Disconnected " + notice.name);
    socketState = EnumSocketState::disconnected;
    OnlineEvents::ESocketDisconnected.Raise(Json::object());
}

void ServerCommunicator::onSocketError(const engine::SocketIONotice& notice) {
    // Repeated errors, as from failing reconnects, are reported once; an open or a close in
    // between changes the state and lets the next error through.
    if (socketState == EnumSocketState::error) return;
    Log::Error("Socket Error " + notice.data);
    socketState = EnumSocketState::error;
    OnlineEvents::ESocketDisconnected.Raise();
}

// Pausing only clears the login flag. Returning connects if needed and logs in at once when the
// connection is still up; otherwise onSocketOpen does it, which works because the pause cleared
// the flag.
void ServerCommunicator::OnApplicationPause(bool pauseStatus) {
    Log::Info(std::string("Application Pause status : ") + (pauseStatus ? "True" : "False"));
    engine::SocketIOLink* link = socket.Get();
    if (!link) return;
    if (pauseStatus) {
        isLoginCompleted = false;
        return;
    }
    // canConnect_ keeps a component without an accepted address from being asked to connect.
    if (!link->IsConnected() && canConnect_) link->Connect();
    // With no stored account there is nothing to log in with here; creating a guest is left to
    // logInOnConnect.
    const bool guest = PPSocialData::isLoggedInGuest();
    if (!guest && !PPSocialData::isFacebookLoggedIn()) return;
    Analytics::trackLogin();
    // Not connected yet: the login follows when the connection opens.
    if (!link->IsConnected()) return;
    // On return the guest id is tested first.
    if (guest)
        loginGuest();
    else
        loginFacebook();
    isLoginCompleted = true;
}

// Sends at once or not at all: nothing is queued for a later connection. With a callback, the
// request is entered in dictTimeoutRoutines under a unique key, and that entry decides who may
// answer.
void ServerCommunicator::sendSocketEvent(const std::string& endPoint, const engine::MaybeJson& data,
                                         ReplyCallback callback) {
    engine::SocketIOLink* link = socket.Get();
    if (!link || !link->IsConnected()) {
        // Runs before this method returns, so a caller must have its own state ready before it
        // sends. Without a callback the request is dropped silently.
        if (callback) callback(LinkAnswer("disconnected"));
        return;
    }
    // Nobody waits for this request, so it gets neither a key nor a time-out; loginGuest and
    // saveDataOnServer go this way.
    if (!callback) {
        link->Emit(endPoint, data);
        return;
    }
    // If a pending request already holds key 5,000,000, this one tries 5,010,000, and so on. With
    // a shared key, emplace would keep the old entry and one answer would cancel the other
    // request's time-out.
    int64_t key = LocalTicksNow();
    while (dictTimeoutRoutines.count(key)) key += kTicksPerMillisecond;
    // Takes its own copy of the callback; the original is still needed for the inactive case below
    // and is moved into the acknowledgement handler last.
    engine::RoutineHandle timeout = StartRoutine(requestTimeout(this, key, callback, kRequestTimeoutSeconds));
    if (!timeout.IsRunning()) {
        // An inactive service runs no routine, so nothing could answer a lost reply.
        kLog.Warning("the link is inactive; " + endPoint + " is not sent");
        callback(LinkAnswer("disconnected"));
        return;
    }
    // Entered before Emit, so that an acknowledgement finds its entry however soon it comes.
    dictTimeoutRoutines.emplace(key, timeout);
    const engine::Ref<ServerCommunicator> self(this);
    link->Emit(endPoint, data, [self, key, callback = std::move(callback)](const Json& args) {
        ServerCommunicator* owner = self.Get();
        if (!owner) return;
        // A missing entry means the time-out has already answered, so a late reply is dropped and
        // the callback does not run twice.
        const auto pending = owner->dictTimeoutRoutines.find(key);
        if (pending == owner->dictTimeoutRoutines.end()) return;  // answered by the time-out already
        pending->second.Stop();
        // Removed before the call: the callback may send again.
        owner->dictTimeoutRoutines.erase(pending);
        callback(args);
    });
}

// The counterpart of the acknowledgement handler: after the delay it answers only if the entry is
// still there, and removes it first so that a later reply finds nothing.
engine::Routine ServerCommunicator::requestTimeout(ServerCommunicator* self, int64_t key, ReplyCallback callback,
                                                   float delay) {
    co_await engine::Seconds(delay);
    const auto pending = self->dictTimeoutRoutines.find(key);
    if (pending == self->dictTimeoutRoutines.end()) co_return;
    Log::Warning("Request timedout");
    self->dictTimeoutRoutines.erase(pending);
    callback(LinkAnswer("timeout"));
}

// ---------------------------------------------------------------------------------------------
// The requests

void ServerCommunicator::loginGuest() {
    Json payload = Json::object();
    payload["id"] = PPSocialData::getGuestID();
    Log::Info("Guest login called");
    sendSocketEvent("loginGuest", payload, {});
}

// Offers the local progress along with the device, using the shorter guest list of save members.
void ServerCommunicator::createGuest() {
    Json payload = Json::object();
    payload["deviceID"] = engine::DeviceId::Get();
    payload["osType"] = kOsType;
    CopySaveMembers(payload, kGuestSaveMembers);
    const engine::Ref<ServerCommunicator> self(this);
    sendSocketEvent("createGuest", payload, [self](const Json& answer) {
        if (ServerCommunicator* link = self.Get()) link->onCreateGuest(answer);
    });
}

// Accepts two forms of a good answer: "success", with the kind of login in data.loginState, or
// "newLogin" and "oldLogin" directly as the status. A status is one text, so the id is stored at
// most once per answer.
void ServerCommunicator::onCreateGuest(const Json& answer) {
    const Json item = ItemOf("createGuest", answer);
    Log::Info("Create guest callback received " + engine::Dump(item));
    const std::string status = StatusOf(item);
    if (status == "success") {
        // Must come before the analytics, since trackCreateRole gets the id read back from
        // PPSocialData.
        StoreGuestId(item);
        if (engine::GetString(engine::Find(DataOf(item), "loginState"), "") == "oldLogin")
            Analytics::trackLogin();
        else
            Analytics::trackCreateRole(PPSocialData::getGuestID());
    } else {
        Log::Warning("Creating guest user failed");
    }
    Log::Info("Login button guest creation data is " + engine::Dump(item));
    if (status == "newLogin" || status == "oldLogin") {
        Log::Info("Guest Created");
        StoreGuestId(item);
    }
    // Raised whatever the status, a time-out or {} included, so listeners have to check the status
    // themselves.
    OnlineEvents::EServerGuestCreated.Raise(item);
}

void ServerCommunicator::createFacebookUser() {
    Log::Info("Sending server facebook login request");
    const std::optional<sdk::AccessToken>& token = sdk::SocialNetwork::CurrentAccessToken();
    // Copied out of the token, because the token is held by reference and the text is captured for
    // a later answer.
    const std::string tokenUserId = token ? token->userId : "";
    if (tokenUserId.empty()) {
        // Nothing to log in with: the caller still hears the failure.
        kLog.Error("no social access token; the social login is not sent");
        // Goes through the normal handler with a status that matches neither login, so both
        // notices are raised, FacebookSaveLoaded with false, and nothing is stored.
        onCreateFacebookUser(LinkAnswer("noAccessToken"), tokenUserId);
        return;
    }
    Json payload = Json::object();
    // The guest id goes along only when one is stored; otherwise the member is absent, not empty.
    if (const std::string guestID = PPSocialData::getGuestID(); !guestID.empty()) payload["id"] = guestID;
    payload["deviceID"] = engine::DeviceId::Get();
    payload["osType"] = kOsType;
    payload["fbID"] = tokenUserId;
    const engine::Ref<ServerCommunicator> self(this);
    // The answer is about the account sent, whatever the token is by the time it comes.
    sendSocketEvent("createFacebookUser", payload, [self, tokenUserId](const Json& answer) {
        if (ServerCommunicator* link = self.Get()) link->onCreateFacebookUser(answer, tokenUserId);
    });
}

// A new account keeps the local save and only gains the social id. A known one replaces the local
// save with the server's copy. Any other status stores nothing and just reaches the notices.
void ServerCommunicator::onCreateFacebookUser(const Json& answer, const std::string& tokenUserId) {
    Log::Info("Server login data is " + engine::Dump(answer));
    const Json item = ItemOf("createFacebookUser", answer);
    const std::string status = StatusOf(item);
    if (status == "newLogin") {
        Log::Info("Facebook SDK Login new");
        PPSocialData::setFBID(tokenUserId);
        Analytics::trackLogin();
    } else if (status == "oldLogin") {
        // Checked before the save is touched, since the replacement needs a valid player id.
        const std::optional<std::string> guestID = PlayerIdOf(item);
        if (!guestID) {
            Log::Error("Server save rejected: data.id: not a player id");
            return;
        }
        // Wipe, ids and copy in one checked batch; a copy that does not read changes nothing and
        // ends the handling here.
        if (!PPSaveData::replaceSavedData(Json::array({item}), *_gameConfiguration, *guestID, tokenUserId)) return;
        Analytics::trackLogin();
        Log::Info("Facebook Server Login old");
    }
    OnlineEvents::EServerFacebookLogin.Raise(item);
    // For example, "newLogin" raises true, while "oldLogin" and "timeout" raise false.
    FacebookSaveLoaded.Raise(status == "newLogin");
}

// Any answer but "success" falls back to synchronize. Without a connection both answers come back
// inside this call, and the chain ends there because onSynchronize sends nothing.
void ServerCommunicator::loginFacebook() {
    Json payload = Json::object();
    payload["fbID"] = PPSocialData::getFBID();
    payload["deviceID"] = engine::DeviceId::Get();
    Log::Info("Login facebook with server");
    const engine::Ref<ServerCommunicator> self(this);
    sendSocketEvent("loginFacebook", payload, [self](const Json& answer) {
        ServerCommunicator* link = self.Get();
        if (!link) return;
        Log::Info("Login facebook callback received " + engine::Dump(answer));
        if (StatusOf(ItemOf("loginFacebook", answer)) != "success") link->synchronize();
    });
}

// Sends the full local save under the social id and leaves it to the answer which copy stands.
void ServerCommunicator::synchronize() {
    Json payload = Json::object();
    payload["fbID"] = PPSocialData::getFBID();
    payload["deviceID"] = engine::DeviceId::Get();
    CopySaveMembers(payload, kFullSaveMembers);
    const engine::Ref<ServerCommunicator> self(this);
    sendSocketEvent("synchronize", payload, [self](const Json& answer) {
        if (ServerCommunicator* link = self.Get()) link->onSynchronize(answer);
    });
}

// "success" and "failed" both complete the login and differ only in whose save is kept. Anything
// else, such as "timeout" or "disconnected", leaves flag and save untouched.
void ServerCommunicator::onSynchronize(const Json& answer) {
    Log::Info("Sync callback received " + engine::Dump(answer));
    const Json item = ItemOf("synchronize", answer);
    const std::string status = StatusOf(item);
    if (status == "success") {
        isLoginCompleted = true;  // the local copy stands
    } else if (status == "failed") {
        isLoginCompleted = true;
        // Only item 0 is passed on, wrapped in a list again.
        PPSaveData::updateSavedData(Json::array({item}));  // the server's copy replaces it
    } else {
        Log::Warning("Server synchronize error");
    }
}

void ServerCommunicator::saveDataOnServer() {
    // Tested before the payload is built, so no save is read for a link that cannot send it.
    if (!socket.Get()) {
        kLog.Info("no socket bound; the save is not sent");
        return;
    }
    Json payload = Json::object();
    payload["id"] = PPSocialData::getGuestID();
    // The guest id is always a member, the social id only when there is one.
    if (const std::string fbID = PPSocialData::getFBID(); !fbID.empty()) payload["fbID"] = fbID;
    CopySaveMembers(payload, kFullSaveMembers);
    // No callback: a reply, a time-out or a missing connection goes unheard, and the local save is
    // not changed by the outcome.
    sendSocketEvent("saveData", payload, {});
}

namespace {

// A request whose answer goes on as it came: logged, then item 0 raised on its list.
ServerCommunicator::ReplyCallback PassOn(const char* event, const char* answerLog, JSONEvent& list) {
    // Holds the two texts as pointers and the list by reference, so they must outlive the reply;
    // callers pass string literals and the lists of OnlineEvents. It does not use the service and
    // so needs no reference to it.
    return [event, answerLog, &list](const Json& answer) {
        Log::Info(answerLog + engine::Dump(answer));
        list.Raise(ItemOf(event, answer));
    };
}

// A life sent or asked for: from this player to the friend.
Json LifePayload(const std::string& fbIDReceiver, const std::string& name) {
    // The sender is this player's own social id, read at the time of the call.
    Json payload = Json::object();
    payload["fbIDSender"] = PPSocialData::getFBID();
    payload["fbIDReceiver"] = fbIDReceiver;
    payload["senderName"] = name;
    return payload;
}

}  // namespace

void ServerCommunicator::sendLife(const std::string& fbIDReceiver, const std::string& name, const std::string& requestID) {
    Json payload = LifePayload(fbIDReceiver, name);
    // Added only when there is one, so the server can see a life sent without a request.
    if (!requestID.empty()) payload["requestID"] = requestID;
    Log::Info("Sending life " + engine::Dump(payload));
    sendSocketEvent("sendLife", payload,
                    PassOn("sendLife", "Received send life callback ", OnlineEvents::EServerLifeSent));
}

void ServerCommunicator::requestLife(const std::string& fbIDReceiver, const std::string& name) {
    const Json payload = LifePayload(fbIDReceiver, name);
    Log::Info("Requesting life " + engine::Dump(payload));
    sendSocketEvent("requestLife", payload,
                    PassOn("requestLife", "Received request life callback ", OnlineEvents::EServerLifeRequested));
}

// The roles are turned round compared with LifePayload: here this player is the receiver and the
// friend the sender.
void ServerCommunicator::acceptLife(const std::string& requestID, const std::string& fbIDSender) {
    Json payload = Json::object();
    payload["fbIDReceiver"] = PPSocialData::getFBID();
    payload["fbIDSender"] = fbIDSender;
    payload["requestID"] = requestID;
    Log::Info("Accepting life " + engine::Dump(payload));
    sendSocketEvent("acceptLife", payload,
                    PassOn("acceptLife", "Received accept life callback ", OnlineEvents::EServerLifeAccepted));
}

void ServerCommunicator::getUserRequests() {
    Json payload = Json::object();
    // The first id that is not empty is used, so a Google id counts only when no Facebook id is
    // stored.
    if (const std::string fbID = PPSocialData::getFBID(); !fbID.empty())
        payload["fbID"] = fbID;
    else if (const std::string googleID = PPSocialData::getGoogleID(); !googleID.empty())
        payload["googleID"] = googleID;
    else
        Log::Info("Trying to add social ID, not found");
    Log::Info("Fetching requests " + engine::Dump(payload));
    sendSocketEvent("getUserRequests", payload,
                    PassOn("getUserRequests", "Received user requests callback ",
                           OnlineEvents::EServerUserRequestsReceived));
}

// The level number is captured by value and written into the answer, whatever the server sent.
void ServerCommunicator::getHighScores(int levelNumber, const Json& fbIDs) {
    Json payload = Json::object();
    payload["fbIDs"] = fbIDs;
    payload["levelNumber"] = levelNumber;
    Log::Info("Getting High Scores " + engine::Dump(payload));
    sendSocketEvent("getHighScores", payload, [levelNumber](const Json& answer) {
        // The scoreboard matches the answer to its level by this, a time-out included.
        Json item = ItemOf("getHighScores", answer);
        // A time-out for level 12 is raised as {"status":"timeout","levelNumber":12}; a malformed
        // reply carries just the number.
        item["levelNumber"] = levelNumber;
        Log::Info("Get Highscores callback " + engine::Dump(item));
        OnlineEvents::EServerGetHighscores.Raise(item);
    });
}

void ServerCommunicator::requestDailyBonusStatus() {
    Json payload = Json::object();
    payload["id"] = PPSocialData::getGuestID();
    Log::Info("Requesting daily Bonus status " + engine::Dump(payload));
    sendSocketEvent("getDailyBonusStatus", payload,
                    PassOn("getDailyBonusStatus", "Received dailybonus status callback ",
                           OnlineEvents::EServerReceivedDailyBonusStatus));
}

// Reports which boosters the player has, then asks for the reward. A true value means unlocked,
// although the member is called boosterLockStatus.
void ServerCommunicator::claimDailyBonus() {
    Json locks = Json::object();
    locks["colorBomb"] = PPBoosterData::isIGBUnlocked(IGBBubbleType::ColorBomb);
    locks["rainbowBubble"] = PPBoosterData::isIGBUnlocked(IGBBubbleType::RainbowBubble);
    locks["horizontalBomb"] = PPBoosterData::isIGBUnlocked(IGBBubbleType::HorizontalBomb);
    locks["tapAndBlast"] = PPBoosterData::isIGBUnlocked(IGBBubbleType::TapAndBlast);
    locks["beam"] = PPBoosterData::isIGBUnlocked(IGBBubbleType::Beam);
    locks["hook"] = PPBoosterData::isIGBUnlocked(IGBBubbleType::Hook);
    // From here on the flags come from the second booster group, PGBType, with its own query.
    locks["superSwap"] = PPBoosterData::isPGBUnlocked(PGBType::SuperSwap);
    locks["chargeFill"] = PPBoosterData::isPGBUnlocked(PGBType::ChargeFill);
    locks["extraBubbles"] = PPBoosterData::isPGBUnlocked(PGBType::ExtraBubbles);
    Json payload = Json::object();
    payload["id"] = PPSocialData::getGuestID();
    payload["boosterLockStatus"] = std::move(locks);
    Log::Info("Claiming Daily Bonus reward for " + engine::Dump(payload));
    sendSocketEvent("claimDailyBonus", payload,
                    PassOn("claimDailyBonus", "Received dailybonus claim callback ",
                           OnlineEvents::EServerReceivedDailyBonusReward));
}

// Sends a request without data and hands over the five values only when all of them are numbers.
void ServerCommunicator::getForcedAdsParameters(std::function<void(const ForceAdsHelper::Params&)> callback) {
    sendSocketEvent("getForcedAdsConfig", std::nullopt, [callback = std::move(callback)](const Json& answer) {
        Log::Info("getForcedAdsConfig callback:  " + engine::Dump(answer));
        const Json item = ItemOf("getForcedAdsConfig", answer);
        if (StatusOf(item) != "success") return;
        // A missing or non-number value is a failure: a zero would reach the pacing's divisions.
        const Json* data = DataOf(item);
        // The order of names sets the meaning of each slot and must match the arguments of
        // ForceAdsHelper::Params below; moving a name means moving its argument too.
        int values[5] = {};
        const char* names[5] = {"initializeAdLevel", "displayAdFrequency", "inactiveSessDaysLimit", "skipLevelCount",
                                "displayIapPopupMod"};
        for (int i = 0; i < 5; ++i) {
            const Json* value = engine::Find(data, names[i]);
            if (!value || !value->is_number()) {
                Log::Warning(std::string("Server: getForcedAdsConfig holds no number \"") + names[i] +
                             "\"; the pacing stays");
                // Leaves before the callback, so good values read earlier in the loop are never
                // applied on their own.
                return;
            }
            values[i] = engine::GetInt(value, 0);
        }
        // Tested because calling an empty std::function throws.
        if (callback) callback(ForceAdsHelper::Params(values[0], values[1], values[2], values[3], values[4]));
    });
}

// On a failure or a time-out the callback does not run, so the caller keeps the value it had.
void ServerCommunicator::getPremiumUserParam(std::function<void(bool)> callback) {
    Json payload = Json::object();
    payload["id"] = PPSocialData::getGuestID();
    sendSocketEvent("isPremiumUser", payload, [callback = std::move(callback)](const Json& answer) {
        Log::Info("isPremiumUser callback:  " + engine::Dump(answer));
        const Json item = ItemOf("isPremiumUser", answer);
        if (StatusOf(item) != "success") return;
        // Read as nothing but a boolean: a garbled flag must not change who sees ads.
        const Json* premium = engine::Find(DataOf(item), "premiumUser");
        // A number 1 or the text "true" is refused here as well, not converted.
        if (!premium || !premium->is_boolean()) {
            kLog.Warning("isPremiumUser holds no flag \"premiumUser\"; it stays");
            return;
        }
        if (callback) callback(premium->get<bool>());
    });
}

// Ties the template path to the builder, so a service made from that path comes with its socket
// child.
ENGINE_REGISTER_TEMPLATE(ServerCommunicator::kTemplatePath, ServerCommunicator::BuildServiceObject);

}  // namespace Vorrendal
