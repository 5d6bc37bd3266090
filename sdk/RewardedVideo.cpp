/*
 * Plays the part of an ad network by moving each request through phases. Load queues a request
 * with its scripted answer, Update advances the requests by real time, and Show puts up a
 * RewardedVideoScreen whose end comes back through Finish. Update drops a request once it is Done.
 * Listeners are called from inside these steps and may call Load or Show again, so the phase is
 * set before a callback and the list is not walked on after one.
 */
#include "sdk/RewardedVideo.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/RewardedVideoScreen.h"

namespace sdk {

// Finds the live object or makes one, so the static functions work without any setup. It outlives
// scene loads, and the pending requests with it.
RewardedVideo& RewardedVideo::Get() {
    engine::World& world = engine::World::Current();
    if (RewardedVideo* live = world.FindObjectOfType<RewardedVideo>()) return *live;
    engine::GameObject* object = world.CreateObject(kObjectName);
    world.DontDestroyOnLoad(object);
    return *object->AddComponent<RewardedVideo>();
}

int RewardedVideo::Load(RewardedVideoListener listener) {
    RewardedVideo& self = Get();
    auto request = std::make_shared<Request>();
    // Counting up before use makes the first id 1, so 0 can stand for no request.
    request->id = ++self.lastId_;
    request->listener = std::move(listener);
    if (!self.script_.empty()) {
        // An answer is used up when the load is asked for, not when it finishes, so overlapping
        // loads get theirs in call order.
        request->answer = self.script_.front();
        self.script_.pop_front();
    }
    ++self.loads_;
    self.requests_.push_back(request);
    return request->id;
}

void RewardedVideo::Show(int id) {
    RewardedVideo& self = Get();
    Request* request = self.Find(id);
    if (!request) {
        // An id that is unknown or already dropped has no listener left to tell, so this case is
        // only logged.
        engine::Log::Warning("sdk: no rewarded video to show");
        return;
    }
    if (request->phase != Phase::Loaded) {
        request->phase = Phase::ShowFailing;  // reported on the next frame, like a real network
        return;
    }
    // Such a request has already reported onLoaded; the failure follows from Advance on a later
    // update.
    if (request->answer == RewardedAnswer::ShowFailure) {
        request->phase = Phase::ShowFailing;
        return;
    }
    request->phase = Phase::Showing;
    // The screen keeps only a weak owner and the id, and looks the request up again when the video
    // ends, so it holds no pointer that could go stale.
    request->screen = RewardedVideoScreen::Create(self.GetGameObject(), kVideoSeconds, [owner = engine::Ref<RewardedVideo>(&self), id](bool watched) {
        RewardedVideo* live = owner.Get();
        if (!live) return;
        for (const auto& r : live->requests_)
            if (r->id == id) {
                live->Finish(r, watched);
                // Leaving at once is required: the callbacks in Finish may call Load, which grows
                // requests_ and invalidates this loop's iterators.
                return;
            }
    });
    // Tests stand in for a player who skips the moment the video starts.
    if (request->answer == RewardedAnswer::Skip) request->timer = 0;
}

bool RewardedVideo::IsLoaded(int id) {
    Request* request = Get().Find(id);
    return request && request->phase == Phase::Loaded;
}

RewardedVideoScreen* RewardedVideo::Screen() {
    for (const auto& request : Get().requests_)
        if (RewardedVideoScreen* screen = request->screen.Get()) return screen;
    return nullptr;
}

void RewardedVideo::ScriptAnswers(std::vector<RewardedAnswer> answers) {
    RewardedVideo& self = Get();
    // Replaces answers left over from an earlier script instead of adding to them.
    self.script_.assign(answers.begin(), answers.end());
}

int RewardedVideo::LoadCount() { return Get().loads_; }

// The pointer is good only while the request stays in requests_, so it should not be kept across
// an update.
RewardedVideo::Request* RewardedVideo::Find(int id) {
    for (const auto& request : requests_)
        if (request->id == id) return request.get();
    return nullptr;
}

void RewardedVideo::Update() {
    // Unscaled time keeps loads and late rewards running while the game is paused.
    const float dt = engine::Time::UnscaledDeltaTime();
    // Callbacks may load or show again, so the walk is over a copy.
    const std::vector<std::shared_ptr<Request>> snapshot = requests_;
    for (const auto& request : snapshot) Advance(request, dt);
    // Done requests leave only after the walk. One waiting in LateReward is not Done, so it stays
    // until its reward is out.
    std::erase_if(requests_, [](const auto& r) { return r->phase == Phase::Done; });
}

void RewardedVideo::Advance(const std::shared_ptr<Request>& request, float dt) {
    RewardedVideoListener& listener = request->listener;
    switch (request->phase) {
    case Phase::Loading:
        request->timer += dt;
        // The timer adds up whole frames, so the answer comes on the first one at or past 0.25 s:
        // with frames of 0.1 s, on the third.
        if (request->timer < kLoadSeconds) return;
        request->timer = 0;
        if (request->answer == RewardedAnswer::LoadFailure) {
            request->phase = Phase::Done;
            if (listener.onFailedToLoad) listener.onFailedToLoad("no fill");
            return;
        }
        // Set before the callback, so a listener may call Show straight from onLoaded.
        request->phase = Phase::Loaded;
        if (listener.onLoaded) listener.onLoaded();
        return;
    case Phase::ShowFailing:
        request->phase = Phase::Done;
        if (listener.onFailedToShow) listener.onFailedToShow("the video could not be shown");
        return;
    case Phase::Showing:
        // A scripted skip goes through the screen's own Skip, so it ends by the same path as a
        // press of the button.
        if (request->answer == RewardedAnswer::Skip)
            if (RewardedVideoScreen* screen = request->screen.Get()) screen->Skip();
        return;
    case Phase::LateReward:
        request->timer += dt;
        if (request->timer < kLateRewardSeconds) return;
        request->phase = Phase::Done;
        if (listener.onRewarded) listener.onRewarded();
        return;
    case Phase::Loaded:
    case Phase::Done: return;
    }
}

void RewardedVideo::Finish(const std::shared_ptr<Request>& request, bool watchedToEnd) {
    // Kept alive through the callbacks, which may start the next request.
    const std::shared_ptr<Request> keep = request;
    RewardedVideoListener& listener = keep->listener;
    keep->phase = Phase::Done;
    // A skip overrides the scripted answer: there is no reward, and the close is reported once.
    if (!watchedToEnd) {
        if (listener.onClosed) listener.onClosed(false);
        return;
    }
    switch (keep->answer) {
    case RewardedAnswer::DoubleCompletion:
        if (listener.onRewarded) listener.onRewarded();
        if (listener.onRewarded) listener.onRewarded();
        if (listener.onClosed) listener.onClosed(true);
        if (listener.onClosed) listener.onClosed(true);
        return;
    case RewardedAnswer::LateCompletion:
        // Replaces Done before the callback, so the request survives the clean-up and Advance can
        // count the second from the close.
        keep->phase = Phase::LateReward;
        keep->timer = 0;
        if (listener.onClosed) listener.onClosed(true);
        return;
    default:
        // The reward comes before the close, so a listener can already know at the close whether
        // it was earned.
        if (listener.onRewarded) listener.onRewarded();
        if (listener.onClosed) listener.onClosed(true);
        return;
    }
}

}  // namespace sdk
