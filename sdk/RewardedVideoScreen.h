#pragma once
// The full-screen stand-in of a playing video: a countdown over a dark overlay that takes every
// touch, and a Skip button. It reports the countdown's end or the skip once, then goes away.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sdk {

class RewardedVideoScreen : public engine::Component {
public:
    // Drawn above every canvas of the game.
    static constexpr int kSortingOrder = 32000;
    static constexpr const char* kSkipCaption = "Skip";

    // Builds the screen under `parent` for a video of `seconds`.
    static RewardedVideoScreen* Create(engine::GameObject* parent, float seconds, std::function<void(bool)> ended);

    float Remaining() const { return remaining_; }
    engine::ui::Text* CountdownText() const { return countdown_.Get(); }
    engine::ui::Button* SkipButton() const { return skip_.Get(); }
    void Skip();

protected:
    void Update() override;

private:
    void End(bool watchedToEnd);
    void ShowRemaining();

    std::function<void(bool)> ended_;
    engine::Ref<engine::ui::Text> countdown_;
    engine::Ref<engine::ui::Button> skip_;
    float remaining_ = 0;
    bool over_ = false;
};

}  // namespace sdk
