#pragma once
// The back-end side of input: the SDL pump and scripted input hand their events here, in
// logical screen coordinates, and the input step turns them into what `Input` reads.
//
// Within one frame a touch or a button changes once: a release (or a lost focus) arriving in the
// frame its press began waits, with every event after it, for the next frame. So a quick click
// between two frames is still seen going down and then coming up.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class World;

enum class InputEventType : uint8_t {
    MouseDown,
    MouseMove,
    MouseUp,
    FingerDown,
    FingerMove,
    FingerUp,
    KeyDown,
    KeyUp,
    FocusLost,  // cancels held touches, releases held buttons and keys without an up
    Text,       // composed text, UTF-8
};

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int64_t id = 0;  // the mouse button 0..2, or the system's finger id
    Vec2 position;   // logical screen, y up
    Key key = Key::Unknown;
    std::string text;  // Text events only

    static InputEvent Mouse(InputEventType type, int button, Vec2 position) {
        return {type, button, position, Key::Unknown, {}};
    }
    static InputEvent Finger(InputEventType type, int64_t finger, Vec2 position) {
        return {type, finger, position, Key::Unknown, {}};
    }
    static InputEvent KeyEvent(InputEventType type, Key key) { return {type, 0, {}, key, {}}; }
    static InputEvent Focus() { return {InputEventType::FocusLost, 0, {}, Key::Unknown, {}}; }
    static InputEvent TextEvent(std::string text) { return {InputEventType::Text, 0, {}, Key::Unknown, std::move(text)}; }
};

class InputSystem {
public:
    // Puts the input step into the world's Input phase and starts from no input. The world
    // attached last is the one served.
    static void Attach(World& world);
    // Main thread; seen by the next input step, in order.
    static void Queue(const InputEvent& event);

    // Minimising or the system's background event pauses the world once; restoring or coming
    // back resumes it once, and only after such a pause. A focus change alone never pauses (every
    // resume logs in again). Hiding also takes the focus, so held touches are cancelled.
    static void WindowHidden(World& world);
    static void WindowShown(World& world);
    static bool IsWindowHidden();
};

}  // namespace engine
