/*
 * Shows a countdown that stands for a playing video and reports how it ended. Create builds the
 * object tree in code and hands over the callback; Update then counts down in real time until it
 * calls End(true), while Skip calls End(false). Both endings meet in End, where the over_ flag
 * lets only the first one through.
 */
#include "sdk/RewardedVideoScreen.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk {

namespace {

using engine::GameObject;
using engine::Vec2;

// With anchors and pivot at the centre, the position is an offset from the parent's middle and the
// size is the full size. The Skip button at x 380, 240 wide, spans 260 to 500.
GameObject* Place(GameObject* parent, const char* name, Vec2 position, Vec2 size) {
    GameObject* object = engine::World::Current().CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

engine::ui::Text* Label(GameObject* parent, const char* name, const std::string& text, int fontSize, Vec2 position,
                        Vec2 size) {
    auto* label = Place(parent, name, position, size)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(engine::Color::White());
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return label;
}

}  // namespace

RewardedVideoScreen* RewardedVideoScreen::Create(GameObject* parent, float seconds, std::function<void(bool)> ended) {
    engine::World& world = engine::World::Current();
    RewardedVideoScreen* screen = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        GameObject* root = world.CreateObject("RewardedVideoScreen", parent);
        root->AddComponent<engine::ui::RectTransform>();
        auto* canvas = root->AddComponent<engine::ui::Canvas>();
        canvas->SetSortingOrder(kSortingOrder);
        root->AddComponent<engine::ui::CanvasScaler>();

        GameObject* shade = world.CreateObject("Shade", root);
        auto* shadeRect = shade->AddComponent<engine::ui::RectTransform>();
        // Anchors on opposite corners with a zero size delta make the shade fill its parent at any
        // screen size.
        shadeRect->SetAnchors({0, 0}, {1, 1});
        shadeRect->SetSizeDelta({0, 0});
        // It takes every touch, so the game below cannot be played during the video.
        shade->AddComponent<engine::ui::Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.95f});

        Label(root, "Title", "Rewarded video", 64, {0, 260}, {900, 120});
        screen = root->AddComponent<RewardedVideoScreen>();
        screen->countdown_ = Label(root, "Countdown", "", 180, {0, 0}, {600, 260});

        GameObject* skip = Place(root, "SkipButton", {380, 820}, {240, 110});
        skip->AddComponent<engine::ui::Image>()->SetColor({0.35f, 0.35f, 0.4f, 1});
        auto* button = skip->AddComponent<engine::ui::Button>();
        // The caption covers the whole button, so it must not take the touch meant for the button
        // beneath.
        Label(skip, "Text", kSkipCaption, 48, {0, 0}, {240, 110})->SetRaycastTarget(false);
        screen->skip_ = button;
        screen->remaining_ = seconds;
        screen->ended_ = std::move(ended);
        // Called once here so that the number shows before the first Update; it needs countdown_
        // and remaining_ to be set already.
        screen->ShowRemaining();
        // The handler holds a weak handle, so a press after the screen is gone does nothing.
        button->OnClick().Add([ref = engine::Ref<RewardedVideoScreen>(screen)] {
            if (RewardedVideoScreen* s = ref.Get()) s->Skip();
        });
    }
    return screen;
}

void RewardedVideoScreen::Skip() { End(false); }

void RewardedVideoScreen::Update() {
    // Guards the frames in which the component might still be updated after End asked for its
    // destruction.
    if (over_) return;
    // Ads play on the device's clock, not the game's, which may be paused below them.
    remaining_ -= engine::Time::UnscaledDeltaTime();
    if (remaining_ <= 0) {
        // The last frame usually overshoots, for example from 0.01 to -0.006; clamping keeps
        // Remaining() from going negative.
        remaining_ = 0;
        End(true);
        return;
    }
    ShowRemaining();
}

void RewardedVideoScreen::ShowRemaining() {
    // Rounding up shows each second until it has fully passed: 3.0 and 2.4 both read 3, and 0.1
    // still reads 1.
    if (engine::ui::Text* text = countdown_.Get())
        text->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
}

void RewardedVideoScreen::End(bool watchedToEnd) {
    if (over_) return;
    // Set before the callback, so a Skip made from inside it returns at once instead of reporting
    // a second end.
    over_ = true;
    engine::World::Current().Destroy(GetGameObject());
    // The callback is moved to a local, so it can run to its end whatever happens to this
    // component meanwhile. It may be empty, hence the check.
    std::function<void(bool)> ended = std::move(ended_);
    if (ended) ended(watchedToEnd);
}

}  // namespace sdk
