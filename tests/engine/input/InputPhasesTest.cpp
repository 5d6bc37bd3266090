// Touches and mouse buttons across frames, driven by scripted input: the phases a press goes
// through, the mouse as touch 0, a lost focus, and presses quicker than a frame.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Input;
using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vec2;

// Comparing phases by name makes a failed check print words such as "Began" and "Moved" instead of
// enum numbers.
const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Cancelled: return "Cancelled";
    }
    return "?";
}

// What one frame shows: the touch count, touch 0, and mouse button 0 (down, held, up).
struct Seen {
    int frame;  // after the script's first frame
    int touches;
    // Phase, position and delta are compared only when the row expects a touch, so their values in
    // a row without one have no effect.
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 delta;
    // In the press frame down and held are both true; in the release frame only up is. A cancelled
    // touch shows all three false, so losing the focus never reads as a click.
    bool down = false, held = false, up = false;
};

// A frame with no touch and button 0 up.
constexpr Seen Gone(int frame) { return {frame, 0, TouchPhase::Began, {}, {}, false, false, false}; }

// The script is a plain function pointer, so its lambda can capture nothing and gets the first
// frame as an argument. Rows in `frames` must go forward in time but may leave frames out.
struct PhaseCase {
    const char* name;
    void (*script)(ScriptedInput&, uint64_t first);
    std::vector<Seen> frames;
};

constexpr Vec2 P{300, 1500};
constexpr Vec2 Q{330, 1460};  // P moved by (30, -40)
constexpr Vec2 R{340, 1460};  // Q moved by (10, 0)

// Scripts place events in absolute frames counted from f, while the rows count from 0. A button
// shows at most one change per frame: press, release and press again, all queued in frame 0,
// appear as Began in 0, Ended in 1 and Began in 2. The drag covers 100 units over two frames, so
// each frame moves 50, and the release frame still reports its last 50 as delta.
const PhaseCase kPhaseCases[] = {
    {"PressHoldRelease",
     [](ScriptedInput& s, uint64_t f) { s.Hold(f, f + 2, P); },
     {{0, 1, TouchPhase::Began, P, {}, true, true, false},
      {1, 1, TouchPhase::Stationary, P, {}, false, true, false},
      {2, 1, TouchPhase::Ended, P, {}, false, false, true},
      Gone(3)}},
    {"MovedThenStillThenReleasedElsewhere",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).Move(f + 1, Q).Release(f + 3, R); },
     {{0, 1, TouchPhase::Began, P, {}, true, true, false},
      {1, 1, TouchPhase::Moved, Q, {30, -40}, false, true, false},
      {2, 1, TouchPhase::Stationary, Q, {}, false, true, false},
      {3, 1, TouchPhase::Ended, R, {10, 0}, false, false, true},
      Gone(4)}},
    {"MovedAwayAndBackInOneFrameIsStationary",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).Move(f + 1, Q).Move(f + 1, P); },
     {{1, 1, TouchPhase::Stationary, P, {}, false, true, false}}},
    {"AMoveInThePressFrameStaysBegan",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).Move(f, Q); },
     {{0, 1, TouchPhase::Began, Q, {}, true, true, false},
      {1, 1, TouchPhase::Stationary, Q, {}, false, true, false}}},
    {"PressAndReleaseBetweenTwoFramesAreSeenInTurn",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).Release(f, P); },
     {{0, 1, TouchPhase::Began, P, {}, true, true, false},
      {1, 1, TouchPhase::Ended, P, {}, false, false, true},
      Gone(2)}},
    {"ClickThenPressAgainInOneFrameKeepsBothPresses",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).Release(f, P).Press(f, Q); },
     {{0, 1, TouchPhase::Began, P, {}, true, true, false},
      {1, 1, TouchPhase::Ended, P, {}, false, false, true},
      {2, 1, TouchPhase::Began, Q, {}, true, true, false}}},
    {"FocusLostWhileHeldCancelsWithoutARelease",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).FocusLost(f + 1).Release(f + 2, P); },
     {{0, 1, TouchPhase::Began, P, {}, true, true, false},
      {1, 1, TouchPhase::Cancelled, P, {}, false, false, false},
      Gone(2)}},
    {"FocusLostInThePressFrameCancelsOnTheNext",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).FocusLost(f); },
     {{0, 1, TouchPhase::Began, P, {}, true, true, false},
      {1, 1, TouchPhase::Cancelled, P, {}, false, false, false},
      Gone(2)}},
    {"MinimisedWhileHeldCancels",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).Minimise(f + 1).Restore(f + 2).Release(f + 3, P); },
     {{1, 1, TouchPhase::Cancelled, P, {}, false, false, false},
      Gone(2),
      Gone(3)}},
    {"ASecondPressWhileHeldIsIgnored",
     [](ScriptedInput& s, uint64_t f) { s.Press(f, P).Press(f + 1, Q); },
     {{1, 1, TouchPhase::Stationary, P, {}, false, true, false}}},
    {"AReleaseWithoutAPressIsIgnored",
     [](ScriptedInput& s, uint64_t f) { s.Release(f, P); },
     {Gone(0)}},
    {"DragMovesEveryFrame",
     [](ScriptedInput& s, uint64_t f) { s.Drag(f, f + 2, P, P + Vec2{0, 100}); },
     {{1, 1, TouchPhase::Moved, P + Vec2{0, 50}, {0, 50}, false, true, false},
      {2, 1, TouchPhase::Ended, P + Vec2{0, 100}, {0, 50}, false, false, true}}},
};

// Readable case names in test output.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class TouchPhases : public testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, FrameByFrame) {
    testing_support::TestRig rig;
    const PhaseCase& c = GetParam();
    // Read before any step, so that the script's first event falls in a frame that has not run
    // yet.
    const uint64_t first = rig.NextFrame();
    c.script(rig.Script(), first);
    // Steps until the row's frame has just run. It can only go forward, so a row with a smaller
    // offset than the one before it would be checked against the wrong frame.
    for (const Seen& want : c.frames) {
        while (rig.Frame() < first + static_cast<uint64_t>(want.frame)) rig.Step();
        SCOPED_TRACE("frame +" + std::to_string(want.frame));
        ASSERT_EQ(Input::TouchCount(), want.touches);
        EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
        EXPECT_EQ(Input::GetMouseButton(0), want.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
        if (want.touches == 0) continue;
        const engine::Touch t = Input::GetTouch(0);
        EXPECT_STREQ(PhaseName(t.phase), PhaseName(want.phase));
        EXPECT_EQ(t.position, want.position);
        EXPECT_EQ(t.deltaPosition, want.delta);
        // The mouse is touch 0 in these cases, so both must report the same point, in the release
        // frame too.
        EXPECT_EQ(Input::MousePosition(), want.position);
    }
}

INSTANTIATE_TEST_SUITE_P(Mouse, TouchPhases, testing::ValuesIn(kPhaseCases),
                         [](const testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

// Only the left button is a touch; the game numbers right 1 and middle 2.
TEST(MouseButtons, RightAndMiddleAreButtonsButNotTouches) {
    for (const int button : {1, 2}) {
        SCOPED_TRACE("button " + std::to_string(button));
        // A new rig for each button, so the second round starts with frame numbers and button
        // states of its own.
        testing_support::TestRig rig;
        const uint64_t f = rig.NextFrame();
        rig.Script().Hold(f, f + 1, P, button);
        rig.Step();
        EXPECT_EQ(Input::TouchCount(), 0);
        EXPECT_TRUE(Input::GetMouseButtonDown(button));
        EXPECT_TRUE(Input::GetMouseButton(button));
        EXPECT_FALSE(Input::GetMouseButton(0));
        // 3 - button is the other of the two: 2 for 1, and 1 for 2.
        EXPECT_FALSE(Input::GetMouseButton(3 - button));
        EXPECT_EQ(Input::MousePosition(), P);
        rig.Step();
        EXPECT_TRUE(Input::GetMouseButtonUp(button));
        EXPECT_FALSE(Input::GetMouseButton(button));
    }
}

TEST(MouseButtons, PointerMovesWithoutAPressAndBadButtonsReadFalse) {
    testing_support::TestRig rig;
    // Button 7 is outside the three known ones. Its press is dropped together with its position,
    // which is why the pointer is still expected at Q and not at P.
    rig.Script().Move(rig.NextFrame(), Q).Press(rig.NextFrame(), P, 7);
    rig.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), Q);
    // Takes a value on either side of the valid range 0 to 2, and the button that was pressed
    // above.
    for (const int button : {-1, 3, 7}) {
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
        EXPECT_FALSE(Input::GetMouseButton(button));
        EXPECT_FALSE(Input::GetMouseButtonUp(button));
    }
}

TEST(Touches, AMissingTouchReadsCancelledAndIsLogged) {
    testing_support::TestRig rig;
    rig.Step();
    // A missing touch does not throw: the caller gets a touch that reads as over, and the log
    // names the index.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "no touch 0"));
}

// Fingers from the system keep their own touches; ids are the lowest free.
TEST(Touches, FingersAndTheMouseKeepSeparateTouchesWithTheLowestFreeIds) {
    testing_support::TestRig rig;
    using engine::InputEvent;
    using engine::InputEventType;
    using engine::InputSystem;
    // Queued ahead of the scripted press, so the finger takes id 0 and the mouse id 1. The
    // system's number 9001 is not what the game sees as fingerId.
    InputSystem::Queue(InputEvent::Finger(InputEventType::FingerDown, 9001, P));
    rig.Script().Press(rig.NextFrame(), Q);
    rig.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, P);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Q);

    // The finger lifts and another lands in the same frame: the ended one still holds id 0.
    InputSystem::Queue(InputEvent::Finger(InputEventType::FingerUp, 9001, P));
    // Id 0 is still taken by the ended touch and 1 by the mouse, so the new finger gets 2. All
    // three are listed in this frame.
    InputSystem::Queue(InputEvent::Finger(InputEventType::FingerDown, 42, R));
    rig.Step();
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
    // The ended touch drops out and the others move up, so index 0 now holds id 1. A touch keeps
    // its id for life, even though 0 is free again; callers must follow a finger by fingerId and
    // not by index.
    rig.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // the mouse, still held
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
}

// Each world starts with no input, and a world whose input was attached twice steps it once.
TEST(Attach, AFreshWorldStartsEmptyAndAttachingAgainStepsOnce) {
    {
        // This rig goes away with the button still held, which gives the next world something it
        // could wrongly inherit.
        testing_support::TestRig first;
        first.Script().Press(first.NextFrame(), P);
        first.Step();
        ASSERT_EQ(Input::TouchCount(), 1);
    }
    testing_support::TestRig rig;
    rig.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));

    // If the second attach made input step twice in a frame, the press would already have moved on
    // from Began to Stationary and the button would no longer read as down, so the checks below
    // would fail.
    engine::InputSystem::Attach(rig.World());
    rig.Script().Press(rig.NextFrame(), P);
    rig.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
