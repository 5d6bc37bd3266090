#include "game/frame/SimultaneousSafeButton.h"

#include "game/frame/AnimatedButton.h"

namespace Vorrendal {

// Reached only for a primary click on an interactable button, so a click that would do nothing
// does not block every other button.
void SimultaneousSafeButton::HandleClick() {
    if (AnimatedButton::FirstButtonPressed) return;
    AnimatedButton::StartSimultaneousButtonTimer();
    engine::ui::Button::HandleClick();
}

}  // namespace Vorrendal
