#pragma once
// The generic message dialog ("Popups/AlertPopup"): a message and an OK button, or, once set up
// for a question, a confirm and a cancel button.

#include <functional>
#include <string>

#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/frame/Popup.h"

namespace Vorrendal {

class AlertPopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/AlertPopup";

    engine::Ref<engine::GameObject> GOConfirmButton;
    engine::Ref<engine::ui::Text> txtConfirmButton;
    engine::Ref<engine::GameObject> GOCancelButton;
    engine::Ref<engine::ui::Text> txtCancelButton;
    engine::Ref<engine::GameObject> GOOkButton;
    engine::Ref<engine::ui::Text> textLabel;
    std::function<void()> confirmationCallback;
    engine::Notice<> closePressedCallback;

    void SetText(const std::string& text);
    // Turns the dialog into a question: confirm runs `callback`, cancel closes.
    void setupTwoButtonAlert(std::function<void()> callback, const std::string& btnConfirmText,
                             const std::string& btnCanceltext);
    void AddClosePressedCallback(std::function<void()> action);

    // Runs the confirmation; closing is the callback's business.
    void OnConfirmButtonPressed();
    // Closes, then runs every close action in the order added (only when this close happened).
    void OnCloseButtonPressed();
};

}  // namespace Vorrendal
