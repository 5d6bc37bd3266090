#include "game/social/ButtonWatchAd.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/AlertPopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/BaseScreen.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/PopupLayout.h"
#include "sdk/RewardedVideo.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Ads: ");

}  // namespace

// One press's video. The ad network holds it through its callbacks, so it outlives the button.
struct ButtonWatchAd::Request {
    engine::Ref<ButtonWatchAd> button;
    std::function<void()> rewarded;
    int videoId = 0;
    bool ended = false;    // closed, skipped or failed
    bool watched = false;  // closed after playing to its end
    bool rewardPaid = false;
};

namespace {

void LogAdEvent(const char* status) {
    std::string line = "Ads: Got ad event ";
    line += status;
    engine::Log::Info(line);
}

}  // namespace

void ButtonWatchAd::OnCreated() {
    if (!watchAdButton) watchAdButton = GetComponent<AnimatedButton>();
    if (AnimatedButton* button = watchAdButton.Get()) button->onClick.Add(this, &ButtonWatchAd::btnWatchAdPressed);
    SetReadyState();
}

void ButtonWatchAd::WatchAdThenReward(std::function<void()> rewardedAction, std::function<void()> resetAction) {
    rewarded = std::move(rewardedAction);
    if (resetAction) setupFlagEvent = std::move(resetAction);
    btnWatchAdPressed();
}

bool ButtonWatchAd::isRequestPending() const { return request_ && !request_->ended; }

void ButtonWatchAd::btnWatchAdPressed() {
    onFirstOpen = false;
    SetLoadingState();
    // An unarmed button has nothing to pay out, so it asks for nothing.
    if (!rewarded) return;
    // One video at a time: the one on its way answers this press too.
    if (isRequestPending()) return;

    auto request = std::make_shared<Request>();
    request->button = this;
    request->rewarded = rewarded;
    request_ = request;

    sdk::RewardedVideoListener listener;
    listener.onLoaded = [request] {
        LogAdEvent("fetched");
        if (request->ended) return;
        // Nobody is left to watch it.
        if (!request->button) {
            request->ended = true;
            return;
        }
        sdk::RewardedVideo::Show(request->videoId);
    };
    listener.onFailedToLoad = [request](const std::string&) {
        LogAdEvent("errorFetch");
        Ended(request, End::Failed);
    };
    listener.onFailedToShow = [request](const std::string&) {
        LogAdEvent("errorShow");
        Ended(request, End::Failed);
    };
    listener.onRewarded = [request] {
        LogAdEvent("rewarded");
        // Once per request, and never for a video that was skipped or failed.
        if (request->rewardPaid || (request->ended && !request->watched)) return;
        request->rewardPaid = true;
        if (request->rewarded) request->rewarded();
    };
    // A video the player closed early is no failure: the button is ready again, with no alert.
    listener.onClosed = [request](bool watchedToEnd) {
        LogAdEvent("shown");
        Ended(request, watchedToEnd ? End::Watched : End::Skipped);
    };
    request->videoId = sdk::RewardedVideo::Load(std::move(listener));
}

void ButtonWatchAd::Ended(const std::shared_ptr<Request>& request, End end) {
    if (request->ended) return;
    request->ended = true;
    request->watched = end == End::Watched;
    ButtonWatchAd* button = request->button.Get();
    if (!button) return;
    if (end == End::Failed)
        button->SetRetryState();
    else
        button->SetReadyState();
    const std::function<void()> reset = button->setupFlagEvent;
    if (reset) reset();
}

void ButtonWatchAd::SetReadyState() {
    kLog.Info("Setting ready state");
    look_ = Look::Ready;
    SetStatus(kReadyText, false);
    SetInteractable(true);
}

void ButtonWatchAd::SetLoadingState() {
    kLog.Info("Setting loading state");
    look_ = Look::Loading;
    SetStatus(kLoadingText, true);
    SetInteractable(false);
}

void ButtonWatchAd::SetRetryState() {
    kLog.Info("Setting retry state");
    look_ = Look::Retry;
    ShowRetryAlert();
    SetStatus(kRetryText, false);
    SetInteractable(true);
}

void ButtonWatchAd::ShowRetryAlert() {
    if (onFirstOpen || isShowingRetryPopup) return;
    BaseScreen* screen = engine::World::Current().FindObjectOfType<BaseScreen>();
    if (!screen) return;
    isShowingRetryPopup = true;
    screen->OpenPopup<AlertPopup>([self = engine::Ref<ButtonWatchAd>(this)](AlertPopup& alert) {
        alert.SetText(kRetryAlertText);
        alert.OnClose.Add([self] {
            if (ButtonWatchAd* button = self.Get()) button->isShowingRetryPopup = false;
        });
    });
}

void ButtonWatchAd::SetInteractable(bool on) {
    if (AnimatedButton* button = watchAdButton.Get()) button->Interactable = on;
}

void ButtonWatchAd::SetStatus(const char* text, bool loaderShown) {
    if (engine::ui::Text* status = txtStatus.Get()) status->SetText(text);
    if (engine::GameObject* loader = GOLoader.Get()) loader->SetActive(loaderShown);
}

ButtonWatchAd* ButtonWatchAd::Build(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                                    engine::Vec2 size) {
    engine::World& world = engine::World::Current();
    // Fields first, then OnCreated: the button wires itself to what is set here.
    engine::World::ConstructionScope scope(world);
    AnimatedButton* button = PopupLayout::MakeButton(parent, name, kReadyText, "ui/button/blue", position, size);
    engine::GameObject* object = button->GetGameObject();

    engine::GameObject* loader = world.CreateObject("Loader", object);
    auto* loaderRect = loader->AddComponent<engine::ui::RectTransform>();
    loaderRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    loaderRect->SetAnchoredPosition({size.y * 0.5f, 0});
    loaderRect->SetSizeDelta({size.y * 0.6f, size.y * 0.6f});
    auto* ring = loader->AddComponent<engine::ui::Image>();
    ring->SetSprite("icon/ring");
    ring->SetRaycastTarget(false);
    loader->SetActive(false);

    const GameConfiguration& config = ConfigurationHelper::IsShuttingDown()
                                          ? GameConfiguration::Shipped()
                                          : *ConfigurationHelper::Instance()->gameConfiguration;
    std::string amount = "+";
    amount += std::to_string(config.AdRewardGemsAmount);
    engine::ui::Text* reward = PopupLayout::MakeLabel(object, "RewardAmount", amount, static_cast<int>(size.y * 0.3f),
                                                      {size.x * 0.5f - size.y * 0.45f, size.y * 0.32f},
                                                      {size.y * 0.8f, size.y * 0.4f}, engine::Color::White());

    auto* ad = object->AddComponent<ButtonWatchAd>();
    ad->watchAdButton = button;
    ad->txtStatus = PopupLayout::CaptionOf(button);
    ad->GOLoader = loader;
    ad->txtrewardAmount = reward;
    return ad;
}

}  // namespace Vorrendal
