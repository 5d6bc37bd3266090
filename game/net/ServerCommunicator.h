#pragma once
// The game server link: the one connection to the game server (the Socket.IO component on the
// service's first child), its state and notices, the login after every opened connection and every
// return from the background, and every request the game sends.
//
// A request with a callback gets exactly one answer: the server's acknowledgement, or
// [{"status":"timeout"}] after 5 s of game time, or [{"status":"disconnected"}] at once, inside
// sendSocketEvent, when there is no connection (callers accept that re-entry). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Notice.h"
#include "engine/core/Routine.h"
#include "engine/json/Json.h"
#include "engine/net/SocketIOLink.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/Singleton.h"
#include "game/social/ForceAdsHelper.h"

namespace Vorrendal {

class ServerCommunicator : public Singleton<ServerCommunicator> {
public:
    static constexpr const char* kTemplatePath = "Services/ServerCommunicator";
    static constexpr const char* kSocketObjectName = "SocketIO";
    static constexpr float kRequestTimeoutSeconds = 5.0f;
    static constexpr int kReconnectDelayMs = 2000;

    enum class EnumSocketState { connected = 0, disconnected = 1, error = 2 };

    // The answer: the acknowledgement's argument list, or one of the link's own answers.
    using ReplyCallback = std::function<void(const engine::Json& answer)>;

    // Taken when the service is made; a social login that finds a known account starts over from it.
    const GameConfiguration* _gameConfiguration = &GameConfiguration::Shipped();
    engine::Ref<engine::SocketIOLink> socket;
    EnumSocketState socketState = EnumSocketState::disconnected;
    bool isLoginCompleted = false;
    // The requests waiting for their answer, by the local date-time of their send (100 ns ticks,
    // 1 ms added while taken), each with its time-out routine.
    std::map<int64_t, engine::RoutineHandle> dictTimeoutRoutines;

    // Raised after each answer to "createFacebookUser": true exactly for an account new to the server.
    static inline engine::Notice<bool> FacebookSaveLoaded;
    // Run once at the next opened connection, then emptied.
    static inline engine::Notice<> OnConnect;

    bool IsConnected() const { return socketState == EnumSocketState::connected; }

    // Binds the component once, at start-up. An entry in the settings that fails its check binds it
    // all the same but connects nowhere: every request then answers "disconnected".
    void setSocket(engine::SocketIOLink* component);

    // The one way every request leaves. No data: the request carries only its name.
    void sendSocketEvent(const std::string& endPoint, const engine::MaybeJson& data, ReplyCallback callback);

    // The requests, by event name.
    void loginGuest();
    void createGuest();
    void createFacebookUser();
    void loginFacebook();
    void synchronize();
    // Builds the whole save now and sends it; nothing while no socket is bound.
    void saveDataOnServer();
    void sendLife(const std::string& fbIDReceiver, const std::string& name, const std::string& requestID);
    void requestLife(const std::string& fbIDReceiver, const std::string& name);
    void acceptLife(const std::string& requestID, const std::string& fbIDSender);
    void getUserRequests();
    void getHighScores(int levelNumber, const engine::Json& fbIDs);
    void requestDailyBonusStatus();
    void claimDailyBonus();
    // The callbacks run only on a "success" that reads whole.
    void getForcedAdsParameters(std::function<void(const ForceAdsHelper::Params&)> callback);
    void getPremiumUserParam(std::function<void(bool)> callback);

    // The service object with the socket component on its first child, inactive until the start-up
    // binds it.
    static engine::GameObject* BuildServiceObject();

protected:
    void OnApplicationPause(bool pauseStatus) override;

private:
    static engine::Routine requestTimeout(ServerCommunicator* self, int64_t key, ReplyCallback callback, float delay);
    // A notice of the component, handled on the main thread a frame after it came.
    static engine::Routine socketNotice(ServerCommunicator* self, engine::SocketIONotice notice);

    void onSocketOpen();
    void onSocketClose(const engine::SocketIONotice& notice);
    void onSocketError(const engine::SocketIONotice& notice);
    void logInOnConnect();

    void onCreateGuest(const engine::Json& answer);
    void onCreateFacebookUser(const engine::Json& answer, const std::string& tokenUserId);
    void onSynchronize(const engine::Json& answer);

    // The socket bound and its entry accepted: a connection can be asked for.
    bool canConnect_ = false;
    std::string url_;
};

}  // namespace Vorrendal
