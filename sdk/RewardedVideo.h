#pragma once
// The rewarded-video ad stand-in: a load that answers on a later frame, then a 3-second countdown
// screen with Skip in place of the video. Watched to the end it reports the reward and then the
// close; skipped, only the close. Tests script each load's answer, including the ones a real ad
// network gives now and then: failures, a completion reported twice, a reward after the close.
//
// Callbacks run on the main thread from this object's frame; they are kept until the request
// ends, so they must hold only weak handles to anything that can die.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sdk {

class RewardedVideoScreen;

enum class RewardedAnswer {
    Watch,             // the countdown runs out (or the player skips)
    LoadFailure,       // the load fails
    ShowFailure,       // loads, then fails to show
    Skip,              // skipped the moment it shows
    DoubleCompletion,  // reward and close each reported twice
    LateCompletion,    // the close first, the reward a second later
};

struct RewardedVideoListener {
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void()> onRewarded;
    std::function<void(bool watchedToEnd)> onClosed;
};

class RewardedVideo : public engine::Component {
public:
    static constexpr float kLoadSeconds = 0.25f;
    static constexpr float kVideoSeconds = 3.0f;
    static constexpr float kLateRewardSeconds = 1.0f;
    static constexpr const char* kObjectName = "sdk.RewardedVideo";

    // Asks for a video; the answer comes on a later frame. Returns the request's id.
    static int Load(RewardedVideoListener listener);
    // Shows a loaded video; anything else reports a show failure.
    static void Show(int id);
    static bool IsLoaded(int id);
    // The countdown screen on display, or null.
    static RewardedVideoScreen* Screen();

    // Tests: the answers of the next loads, in order; after them every load answers Watch.
    static void ScriptAnswers(std::vector<RewardedAnswer> answers);
    static int LoadCount();

protected:
    void Update() override;

private:
    enum class Phase { Loading, Loaded, ShowFailing, Showing, LateReward, Done };
    struct Request {
        int id = 0;
        RewardedVideoListener listener;
        RewardedAnswer answer = RewardedAnswer::Watch;
        Phase phase = Phase::Loading;
        float timer = 0;
        engine::Ref<RewardedVideoScreen> screen;
    };

    // The one live stand-in of the world, made on first use and kept across scene loads.
    static RewardedVideo& Get();
    Request* Find(int id);
    void Advance(const std::shared_ptr<Request>& request, float dt);
    void Finish(const std::shared_ptr<Request>& request, bool watchedToEnd);

    std::vector<std::shared_ptr<Request>> requests_;
    std::deque<RewardedAnswer> script_;
    int lastId_ = 0;
    int loads_ = 0;
};

}  // namespace sdk
