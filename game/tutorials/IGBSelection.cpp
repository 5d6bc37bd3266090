/*
 * Introduces a booster by borrowing its live button instead of drawing a copy. setupForIGBType
 * fills in the picture and text, remembers the button's parent and pulls the button under the
 * popup; ReturnButton, hooked to OnClose, puts it back. Both moves go through
 * MoveKeepingScreenPlace so that the button does not jump. The builder at the end fills the
 * references that setupForIGBType reads, and a null one only skips its own part.
 */
#include "game/tutorials/IGBSelection.h"

#include <string>

#include "engine/core/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/PopupLayout.h"
#include "game/play/IGBBubble.h"

namespace Vorrendal {

namespace {
constexpr float kSwayX = -64;
constexpr float kSwaySeconds = 0.4f;

// The mean of two opposite corners is the middle wherever the pivot lies: (0, 0) and (10, 4) give
// (5, 2).
engine::Vec3 Centre(const engine::ui::RectTransform& rect) {
    const engine::ui::WorldCorners c = rect.GetWorldCorners();
    return (c.bottomLeft + c.topRight) * 0.5f;
}
}  // namespace

const char* IGBSelection::BoosterName(IGBBubbleType type) {
    switch (type) {
    case IGBBubbleType::ColorBomb: return "Color Bomb";
    case IGBBubbleType::RainbowBubble: return "Rainbow Bubble";
    case IGBBubbleType::HorizontalBomb: return "Horizontal Bomb";
    case IGBBubbleType::TapAndBlast: return "Tap & Blast";
    case IGBBubbleType::Beam: return "Beam";
    case IGBBubbleType::Hook: return "Hook";
    }
    // Reached only by a value outside the enum, which the cast from a stored index could produce;
    // the description then has an empty middle line.
    return "";
}

void IGBSelection::MoveKeepingScreenPlace(engine::GameObject* object, engine::GameObject* parent) {
    if (!object || !parent) return;
    auto* rect = object->GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        object->SetParent(parent, true);
        return;
    }
    // The centre is measured on both sides of the re-parenting, and the difference is what the new
    // parent's layout moved.
    const engine::Vec3 before = Centre(*rect);
    object->SetParent(parent, true);
    const engine::Vec3 after = Centre(*rect);
    const engine::Vec3 scale = parent->LossyScale();
    // The drift is in world units but anchored positions are in the parent's, so it is divided by
    // the parent's scale: 30 world units under a scale of 0.5 become 60. A zero scale gives no
    // shift on that axis instead of a division by zero.
    const engine::Vec2 shift{scale.x != 0 ? (before.x - after.x) / scale.x : 0,
                             scale.y != 0 ? (before.y - after.y) / scale.y : 0};
    rect->SetAnchoredPosition(rect->AnchoredPosition() + shift);
}

void IGBSelection::OnCreated() {
    Popup::OnCreated();
    // However it closes, the HUD keeps its button.
    OnClose.Add([self = engine::Ref<IGBSelection>(this)] {
        if (IGBSelection* popup = self.Get()) popup->ReturnButton();
    });
}

void IGBSelection::ReturnButton() {
    engine::GameObject* button = button_.Get();
    // The parent check leaves alone a button that has already been moved out, as
    // completeIGBTutorialStage1 does. If the old parent is gone, the move does nothing.
    if (button && button->Parent() == GetGameObject()) MoveKeepingScreenPlace(button, home_.Get());
}

void IGBSelection::setupForIGBType(IGBBubbleType type, engine::GameObject* button) {
    if (engine::GameObject* image = GOImage.Get()) {
        if (auto* picture = image->GetComponent<engine::ui::Image>()) picture->SetSprite(IGBBubble::SpriteName(type));
        if (auto* rect = image->GetComponent<engine::ui::RectTransform>()) {
            // The resting place is read before the sway starts, since both legs are aimed from it.
            // With the template's picture at x 0, it slides to -64 in 0.4 s and back to 0 in
            // another 0.4 s.
            const engine::Vec2 home = rect->AnchoredPosition();
            sway_ = engine::Sequence::Create();
            // The tween lambdas hold a bare pointer to the image's rect, so the sequence is tied
            // to the image object that owns it.
            sway_.SetLink(image);
            auto x = [rect](float value) { rect->SetAnchoredPosition({value, rect->AnchoredPosition().y}); };
            sway_.Append(engine::Tween::To<float>([rect] { return rect->AnchoredPosition().x; }, x, home.x + kSwayX,
                                                  kSwaySeconds)
                             .SetEase(engine::Ease::Linear));
            sway_.Append(engine::Tween::To<float>([rect] { return rect->AnchoredPosition().x; }, x, home.x, kSwaySeconds)
                             .SetEase(engine::Ease::Linear));
            // The second leg ends where the first began, so restarting shows no jump.
            sway_.SetLoops(-1, engine::LoopType::Restart);
        }
    }
    if (button) {
        button_ = button;
        // Must be read before the move below, after which the parent is this popup.
        home_ = button->Parent();
        MoveKeepingScreenPlace(button, GetGameObject());
        if (engine::GameObject* hand = GOHand.Get()) {
            // The button has just joined the popup as a later sibling, so the hand is moved behind
            // it in the order to be drawn on top.
            hand->SetAsLastSibling();
            auto* handRect = hand->GetComponent<engine::ui::RectTransform>();
            const auto* buttonRect = button->GetComponent<engine::ui::RectTransform>();
            if (handRect && buttonRect) {
                // Hand and button now share a parent, so with equal anchors their positions
                // compare directly: a button at (200, 100) puts the hand at (200, 250).
                handRect->SetAnchors(buttonRect->AnchorMin(), buttonRect->AnchorMax());
                handRect->SetAnchoredPosition(buttonRect->AnchoredPosition() + engine::Vec2{0, kHandAbove});
            }
        }
    }
    if (engine::ui::Text* text = txtDescription.Get())
        text->SetText(std::string("Time to upgrade:\n") + BoosterName(type) + "\nUnlimited use this level only");
}

namespace {

engine::GameObject* BuildIGBSelection() {
    engine::GameObject* root = PopupLayout::MakeRoot("IGBSelectionTutorial");
    auto* popup = root->AddComponent<IGBSelection>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {820, 560});
    popup->txtDescription = PopupLayout::MakeLabel(frame, "Description", "", 50, {0, -90}, {740, 260});
    popup->GOImage = PopupLayout::MakePicture(frame, "BoosterImage", "igb/ColorBomb", {0, 150}, {180, 180})->GetGameObject();
    // The hand hangs from the root and not the frame, because the borrowed button is also put
    // under the root.
    popup->GOHand = PopupLayout::MakePicture(root, "Hand", "icon/hand", {0, 0}, {150, 150})->GetGameObject();
    return root;
}

}  // namespace

ENGINE_REGISTER_TEMPLATE(IGBSelection::kTemplatePath, BuildIGBSelection);

}  // namespace Vorrendal
