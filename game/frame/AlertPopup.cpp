/*
 * Runs a message dialog that has two modes sharing one template. The builder creates all three
 * buttons but leaves only OK showing; setupTwoButtonAlert swaps it for the confirm and cancel
 * pair. OK and cancel both go through OnCloseButtonPressed and so raise the close callbacks, while
 * confirm only runs its own callback.
 */
#include "game/frame/AlertPopup.h"

#include "engine/core/Templates.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/PopupLayout.h"

namespace Vorrendal {

void AlertPopup::SetText(const std::string& text) {
    if (engine::ui::Text* label = textLabel.Get()) label->SetText(text);
}

// A later call replaces the earlier callback. Each reference is tested on its own, so a template
// lacking one of these parts still gets the rest set up.
void AlertPopup::setupTwoButtonAlert(std::function<void()> callback, const std::string& btnConfirmText,
                                     const std::string& btnCanceltext) {
    confirmationCallback = std::move(callback);
    if (engine::ui::Text* t = txtConfirmButton.Get()) t->SetText(btnConfirmText);
    if (engine::ui::Text* t = txtCancelButton.Get()) t->SetText(btnCanceltext);
    if (engine::GameObject* ok = GOOkButton.Get()) ok->SetActive(false);
    if (engine::GameObject* confirm = GOConfirmButton.Get()) confirm->SetActive(true);
    if (engine::GameObject* cancel = GOCancelButton.Get()) cancel->SetActive(true);
}

void AlertPopup::AddClosePressedCallback(std::function<void()> action) {
    // An empty std::function throws when called, so it is dropped here and not left to fail when
    // the notice is raised.
    if (action) closePressedCallback.Add(std::move(action));
}

void AlertPopup::OnConfirmButtonPressed() {
    // With no callback set the press does nothing and the dialog stays open.
    if (confirmationCallback) confirmationCallback();
}

void AlertPopup::OnCloseButtonPressed() {
    // Close reports through this flag whether this call closed the popup; while it stays false,
    // the callbacks are not run.
    bool closed = false;
    Close(closed);
    if (closed) closePressedCallback.Raise();
}

namespace {

// Shown when the opener sets no message, as the level screen's help button does.
constexpr const char* kHowToPlay = "Aim, shoot and match three or more bubbles of one colour to pop them!";

engine::GameObject* BuildAlertPopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("AlertPopup");
    auto* popup = root->AddComponent<AlertPopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {860, 620});
    // Three lines of the message fit above the buttons.
    popup->textLabel = PopupLayout::MakeLabel(frame, "Message", kHowToPlay, 48, {0, 90}, {740, 220});

    AnimatedButton* ok = PopupLayout::MakeButton(frame, "OkButton", "OK", "ui/button/green", {0, -180}, {360, 130});
    ok->onClick.Add(popup, &AlertPopup::OnCloseButtonPressed);
    popup->GOOkButton = ok->GetGameObject();

    AnimatedButton* confirm =
        PopupLayout::MakeButton(frame, "ConfirmButton", "Yes", "ui/button/green", {190, -180}, {320, 130});
    confirm->onClick.Add(popup, &AlertPopup::OnConfirmButtonPressed);
    popup->GOConfirmButton = confirm->GetGameObject();
    popup->txtConfirmButton = PopupLayout::CaptionOf(confirm);
    // Hidden only after its caption has been stored, so setupTwoButtonAlert can set the text and
    // show the button later.
    confirm->GetGameObject()->SetActive(false);

    AnimatedButton* cancel =
        PopupLayout::MakeButton(frame, "CancelButton", "No", "ui/button/red", {-190, -180}, {320, 130});
    cancel->onClick.Add(popup, &AlertPopup::OnCloseButtonPressed);
    popup->GOCancelButton = cancel->GetGameObject();
    popup->txtCancelButton = PopupLayout::CaptionOf(cancel);
    cancel->GetGameObject()->SetActive(false);
    return root;
}

ENGINE_REGISTER_TEMPLATE(AlertPopup::kTemplatePath, BuildAlertPopup);

}  // namespace

}  // namespace Vorrendal
