#pragma once
// The dialog shown when something failed and may be tried again ("Popups/retry_popup").

#include <functional>

#include "game/frame/Popup.h"

namespace Vorrendal {

class RetryPopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/retry_popup";

    std::function<void()> retryCallback;

    void setRetryCallback(std::function<void()> callback) { retryCallback = std::move(callback); }
    // Closes, then calls back (only when this close happened).
    void TryAgain();
};

}  // namespace Vorrendal
