#pragma once
// What the player touched, clicked and typed, as game code reads it on the main thread. The
// input step at the start of every frame brings it up to date; it holds for the whole frame.
//
// Positions are logical screen pixels (the 1080 x 1920 screen unless set otherwise), y up from
// the bottom-left. The left mouse button is touch 0 and mouse button 0 at once.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame; zero in the frame it began
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint16_t {
    Unknown,
    Escape,
    Back,  // the phone's system back key
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

class Input {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    // Touches in the order they began. An ended or cancelled touch is still counted in the frame
    // it ended, and gone the next.
    static int TouchCount();
    // 0 <= index < TouchCount(); any other index logs an error and gives a cancelled touch.
    static Touch GetTouch(int index);

    // Went down this frame, is down, went up this frame. Buttons outside 0..2 read false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();

    // Pressed this frame; a key held down counts once, however long the system repeats it.
    static bool GetKeyDown(Key key);
    // Escape on a desktop, the system back key on a phone.
    static bool BackKeyDown();

    // Text typed this frame (UTF-8), as the system composed it from keys; empty most frames.
    static const std::string& InputString();
    // Whether the system should compose typed text (and show a phone's keyboard): on while a
    // text field is being edited. The window's pump follows it.
    static void SetTextInputActive(bool on);
    static bool IsTextInputActive();
};

}  // namespace engine
