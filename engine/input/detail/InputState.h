#pragma once
// The input state shared by the reader (`Input`) and the input step (`InputSystem`).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine::detail {

struct TouchSlot {
    Touch touch;
    bool fromMouse = false;
    int64_t systemId = 0;  // the finger id the back end gave
    Vec2 frameStart;       // position at the start of this frame
};

struct InputState {
    uint64_t generation = 0;  // the attach whose step is live
    std::vector<InputEvent> queue;
    std::vector<TouchSlot> touches;
    bool mouseHeld[Input::kMouseButtons] = {};
    bool mouseDown[Input::kMouseButtons] = {};
    bool mouseUp[Input::kMouseButtons] = {};
    Vec2 mousePosition;
    std::vector<Key> keysHeld;
    std::vector<Key> keysDown;  // this frame
    std::string typed;          // this frame
    bool textInputActive = false;
    bool windowHidden = false;
};

InputState& TheInputState();

}  // namespace engine::detail
