/*
 * Asks a question with two buttons and leaves the meaning of yes to a callback. The opener sets
 * onAccept and fills the labels through SetInfo, since the template builds both of them empty. No
 * closes the popup without calling anything.
 */
#include "game/play/ConfirmationPopup.h"

#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/PopupLayout.h"

namespace Vorrendal {

void ConfirmationPopup::SetInfo(const std::string& primary, const std::string& secondary) {
    if (engine::ui::Text* t = primaryText.Get()) t->SetText(primary);
    if (engine::ui::Text* t = secondaryText.Get()) t->SetText(secondary);
}

void ConfirmationPopup::OnAcceptButtonPressed() {
    // A second tap while the popup fades out would take a second life.
    if (closing()) return;
    // With no onAccept set, yes simply closes. When it returns false the closing flag stays unset,
    // so both buttons still work and the player can try again or say no.
    if (onAccept && !onAccept()) return;
    SetClosingFlag();
}

void ConfirmationPopup::OnCancelButtonPressed() { Close(); }

namespace {

engine::GameObject* BuildConfirmationPopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("ConfirmationPopup");
    auto* popup = root->AddComponent<ConfirmationPopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {860, 620});
    popup->primaryText = PopupLayout::MakeLabel(frame, "PrimaryText", "", 52, {0, 140}, {760, 180});
    popup->secondaryText = PopupLayout::MakeLabel(frame, "SecondaryText", "", 40, {0, 10}, {760, 90});
    AnimatedButton* accept =
        PopupLayout::MakeButton(frame, "AcceptButton", "Yes", "ui/button/green", {190, -180}, {320, 130});
    accept->onClick.Add(popup, &ConfirmationPopup::OnAcceptButtonPressed);
    AnimatedButton* cancel =
        PopupLayout::MakeButton(frame, "CancelButton", "No", "ui/button/red", {-190, -180}, {320, 130});
    cancel->onClick.Add(popup, &ConfirmationPopup::OnCancelButtonPressed);
    return root;
}

ENGINE_REGISTER_TEMPLATE(ConfirmationPopup::kTemplatePath, BuildConfirmationPopup);

}  // namespace

}  // namespace Vorrendal
