#pragma once
// The base of every dialog: it knows the screen that opened it, announces when it opens and
// closes, and destroys itself once its closing animation had time to play.

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "game/frame/OnlineEventsListener.h"

namespace Vorrendal {

class BaseScreen;

class Popup : public OnlineEventsListener {
public:
    // How long a closed popup with an animator stays for its "Close" state.
    static constexpr float kDestroyDelay = 0.5f;
    // The animator state played on close.
    static constexpr const char* kCloseState = "Close";

    // The screen that opened it; empty (or dead, which counts the same) for a popup placed by
    // other means.
    engine::Ref<BaseScreen> ParentScreen;
    // Raised when the popup starts, after its opener configured it.
    engine::Notice<> OnOpen;
    // Raised once, when the popup closes.
    engine::Notice<> OnClose;
    // Any touch anywhere, the popup itself included, closes it.
    bool closeOnOutsideTouch = false;

    // Closes unless the popup is not on top of its screen or has already closed.
    void Close();
    void Close(bool& success);
    void SetClosingFlag() { closing_ = true; }
    bool closing() const { return closing_; }

    engine::Animator* animator() const { return animator_.Get(); }

protected:
    // A subclass that overrides these calls the Popup versions from its own.
    void OnStarted() override;
    void OnCreated() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> animator_;
    bool closing_ = false;
};

}  // namespace Vorrendal
