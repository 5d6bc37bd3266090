/*
 * Sends pointer clicks of button 0 and direct Click calls through one interactable check before
 * HandleClick runs.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Image.h"

namespace engine::ui {

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

void Button::Click() {
    if (IsInteractable()) HandleClick();
}

void Button::OnPointerClick(const PointerEvent& e) {
    if (e.button == 0) Click();
}

}  // namespace engine::ui
