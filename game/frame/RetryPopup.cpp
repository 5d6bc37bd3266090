/*
 * Registers a template that builds the retry dialog from PopupLayout pieces and wires its two
 * buttons: Retry closes and calls back, X only closes.
 */
#include "game/frame/RetryPopup.h"

#include "engine/core/Templates.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/PopupLayout.h"

namespace Vorrendal {

void RetryPopup::TryAgain() {
    // Starts false, so the callback runs only if Close reports success through it; with no
    // callback set, the popup just closes.
    bool closed = false;
    Close(closed);
    if (closed && retryCallback) retryCallback();
}

namespace {

engine::GameObject* BuildRetryPopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("retry_popup");
    auto* popup = root->AddComponent<RetryPopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {860, 620});
    PopupLayout::MakeLabel(frame, "Message", "Oops! That didn't work. Check your connection and try again.", 48,
                           {0, 90}, {740, 220});

    AnimatedButton* retry =
        PopupLayout::MakeButton(frame, "RetryButton", "Retry", "ui/button/green", {0, -180}, {360, 130});
    retry->onClick.Add(popup, &RetryPopup::TryAgain);

    AnimatedButton* close = PopupLayout::MakeButton(frame, "CloseButton", "X", "ui/button/red", {370, 250}, {110, 110});
    // The cast picks the overload of Close that takes no arguments, as TryAgain uses the one with
    // a flag.
    close->onClick.Add(static_cast<Popup*>(popup), static_cast<void (Popup::*)()>(&Popup::Close));
    return root;
}

ENGINE_REGISTER_TEMPLATE(RetryPopup::kTemplatePath, BuildRetryPopup);

}  // namespace

}  // namespace Vorrendal
