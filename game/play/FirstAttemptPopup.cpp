/*
 * Builds a small popup with a picture and a message, and closes it by a timer instead of a button.
 * OnStarted runs the base start first and then AutoKill, which waits popupDurationFirstAttempt
 * seconds before it calls Close.
 */
#include "game/play/FirstAttemptPopup.h"

#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/PopupLayout.h"

namespace Vorrendal {

void FirstAttemptPopup::OnStarted() {
    Popup::OnStarted();
    StartRoutine(AutoKill());
}

engine::Routine FirstAttemptPopup::AutoKill() {
    co_await engine::Seconds(AnimationConstants::popupDurationFirstAttempt);
    Close();
}

namespace {

engine::GameObject* BuildFirstAttemptPopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("FirstAttemptPopup");
    root->AddComponent<FirstAttemptPopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {860, 520});
    // Nothing to press: touches while it closes go to the board below.
    frame->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    PopupLayout::MakePicture(frame, "GoldenPin", "ui/pin/golden", {0, 110}, {160, 160});
    // The label is a touch target of its own, so it has to be switched off as well as the frame.
    PopupLayout::MakeLabel(frame, "Message", FirstAttemptPopup::kMessage, 56, {0, -110}, {760, 200})
        ->SetRaycastTarget(false);
    return root;
}

ENGINE_REGISTER_TEMPLATE(FirstAttemptPopup::kTemplatePath, BuildFirstAttemptPopup);

}  // namespace

}  // namespace Vorrendal
