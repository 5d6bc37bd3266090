#pragma once
// The rewarded-video button of the popups that give gems for a video. A press asks the ad
// network for a video and shows it once loaded. Per request the reward runs at most once, and
// only for a video watched to its end. A skip or a failure runs only the reset action: a skip
// leaves the button ready, a failure shows "Retry" and its alert. The reward is held by the
// request, not by the button: a reward that comes after the popup closed is still credited, so
// the reward action must hold only weak handles to the popup. Nothing of the button or the reset
// action runs once the button is gone.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace Vorrendal {

class AnimatedButton;

class ButtonWatchAd : public engine::Component {
public:
    static constexpr const char* kReadyText = "Watch Ad";
    static constexpr const char* kLoadingText = "Loading";
    static constexpr const char* kRetryText = "Retry";
    static constexpr const char* kRetryAlertText = "Failed to Load Ad\n Please retry in some time";

    enum class Look { Ready, Loading, Retry };

    engine::Ref<engine::GameObject> GOLoader;
    engine::Ref<engine::ui::Text> txtStatus;
    engine::Ref<engine::ui::Text> txtrewardAmount;
    engine::Ref<AnimatedButton> watchAdButton;
    bool isShowingRetryPopup = false;
    std::function<void()> rewarded;
    std::function<void()> setupFlagEvent;
    bool onFirstOpen = true;

    bool purchaseInitalized() const { return static_cast<bool>(rewarded); }
    bool hasResetFlagEvent() const { return static_cast<bool>(setupFlagEvent); }

    // Keeps the earlier reset action when none is given.
    void WatchAdThenReward(std::function<void()> rewardedAction, std::function<void()> resetAction = {});
    // The button's own tap, and Retry.
    void btnWatchAdPressed();

    Look look() const { return look_; }
    bool isRequestPending() const;

    // A video button under `parent`: its status caption, a loader and the reward label.
    static ButtonWatchAd* Build(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                                engine::Vec2 size);

protected:
    void OnCreated() override;

private:
    struct Request;

    void SetReadyState();
    void SetLoadingState();
    void SetRetryState();
    void ShowRetryAlert();
    void SetInteractable(bool on);
    void SetStatus(const char* text, bool loaderShown);
    enum class End { Watched, Skipped, Failed };
    // The request's end with the button still there: the look, then the reset action.
    static void Ended(const std::shared_ptr<Request>& request, End end);

    std::shared_ptr<Request> request_;
    Look look_ = Look::Ready;
};

}  // namespace Vorrendal
