/*
 * Answers game code's questions by looking them up in the one shared InputState, which the input
 * step refreshes. Reading consumes nothing, so two callers asking about the same press in one
 * frame get the same answer. The text-input switch is the one value written from here.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/detail/InputState.h"

namespace engine {

namespace detail {
InputState& TheInputState() {
    static InputState state;
    return state;
}
}  // namespace detail

namespace {
// Must be tested before the array is indexed; the && in the callers stops a bad button there.
bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }
}  // namespace

int Input::TouchCount() { return static_cast<int>(detail::TheInputState().touches.size()); }

// The index is a place in the list, not a finger id: once the first touch is gone, index 0 may
// hold fingerId 1.
Touch Input::GetTouch(int index) {
    const auto& touches = detail::TheInputState().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input: no touch " + std::to_string(index) + " (" + std::to_string(touches.size()) +
                   " this frame)");
        Touch none;
        none.phase = TouchPhase::Cancelled;
        return none;
    }
    return touches[static_cast<size_t>(index)].touch;
}

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && detail::TheInputState().mouseDown[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && detail::TheInputState().mouseHeld[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && detail::TheInputState().mouseUp[button]; }
Vec2 Input::MousePosition() { return detail::TheInputState().mousePosition; }

bool Input::GetKeyDown(Key key) {
    const auto& down = detail::TheInputState().keysDown;
    return std::find(down.begin(), down.end(), key) != down.end();
}

bool Input::BackKeyDown() { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }

// Refers to the live string, which the next input step clears; copy it to keep the text longer.
const std::string& Input::InputString() { return detail::TheInputState().typed; }
void Input::SetTextInputActive(bool on) { detail::TheInputState().textInputActive = on; }
bool Input::IsTextInputActive() { return detail::TheInputState().textInputActive; }

}  // namespace engine
