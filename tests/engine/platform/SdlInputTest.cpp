// The SDL event path into the input step, on SDL's dummy video driver: window points map to the
// logical 1080 x 1920 screen with y flipped, through the bars of a window of another shape;
// mouse events made from touches, touch events made from the mouse and key repeats are dropped.

#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/ScreenFit.h"
#include "tests/engine/platform/SdlEvents.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

// Leaves opening the window to each test, because the window's shape decides how points map to the
// screen.
class SdlInput : public testing::Test {
protected:
    void SetUp() override { testing_support::UseDummyVideo(); }
    void TearDown() override { window.Close(); }

    void Open(int width, int height) { ASSERT_TRUE(window.Open("Marrowick", width, height)); }
    // What the main loop does: the pump between frames, then the frame.
    void PumpAndStep() {
        // The pump comes first so that events pushed by the test are seen by the very next frame.
        window.PumpEvents(rig.World());
        rig.Step();
    }
    SDL_Window* Native() const { return window.Native(); }

    testing_support::TestRig rig;
    engine::DesktopWindow window;
};

// One window point and where it must land. The window's y runs down and the screen's runs up, so y
// = 0 in the window is 1920 on the screen.
struct MappingCase {
    const char* name;
    int windowWidth, windowHeight;
    int x, y;  // window point, y down
    Vec2 screen;
};

// 1080 x 960 is wider than 9:16: bars left and right, scale 1/2. 540 x 1920 is taller: bars
// above and below, scale 1/2.
const MappingCase kMappingCases[] = {
    {"WideWindowCentre", 1080, 960, 540, 480, {540, 960}},
    {"WideWindowTopLeftOfThePicture", 1080, 960, 270, 0, {0, 1920}},
    {"WideWindowBottomRightOfThePicture", 1080, 960, 810, 960, {1080, 0}},
    {"WideWindowNearTheTop", 1080, 960, 370, 100, {200, 1720}},
    {"WideWindowLeftBarIsOffScreen", 1080, 960, 100, 480, {-340, 960}},
    {"TallWindowTopLeftOfThePicture", 540, 1920, 0, 480, {0, 1920}},
    {"TallWindowNearTheBottom", 540, 1920, 100, 1340, {200, 200}},
    {"TallWindowBarBelowIsOffScreen", 540, 1920, 270, 1700, {540, -520}},
    {"PortraitWindowIsOneToOneWithY", 1080, 1920, 1000, 20, {1000, 1900}},
};

// Readable case names in test output.
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

// SdlInput is already a test fixture, so the parameter comes in through the interface class
// instead of a second test base.
class SdlMapping : public SdlInput, public testing::WithParamInterface<MappingCase> {};

TEST_P(SdlMapping, ThePressAndTheReleaseLandOnTheLogicalScreen) {
    const MappingCase& c = GetParam();
    Open(c.windowWidth, c.windowHeight);
    testing_support::PushMouseButton(Native(), true, SDL_BUTTON_LEFT, c.x, c.y);
    PumpAndStep();
    ASSERT_EQ(Input::TouchCount(), 1);
    // At 1080 x 960 the picture is 540 wide with bars of 270. The point (370, 100) gives x = (370
    // - 270) * 2 = 200 and y = 1920 - 100 * 2 = 1720. Points in a bar are not clamped: x = 100
    // gives -340.
    EXPECT_EQ(Input::GetTouch(0).position, c.screen);
    EXPECT_EQ(Input::MousePosition(), c.screen);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // And back, as a window-mode rig would inject it.
    const Vec2 back = window.Fit().ScreenToWindow(c.screen);
    EXPECT_FLOAT_EQ(back.x, static_cast<float>(c.x));
    EXPECT_FLOAT_EQ(back.y, static_cast<float>(c.y));

    testing_support::PushMouseButton(Native(), false, SDL_BUTTON_LEFT, c.x, c.y);
    PumpAndStep();
    // A released touch can still be read in the frame in which it ends.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

INSTANTIATE_TEST_SUITE_P(Windows, SdlMapping, testing::ValuesIn(kMappingCases),
                         [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST_F(SdlInput, AResizedWindowMapsByItsNewSize) {
    Open(1080, 1920);
    SDL_SetWindowSize(Native(), 1080, 960);
    // With bars of 270 this point is the picture's top left corner. Had the size from opening been
    // kept, x would come out as 270.
    testing_support::PushMouseMotion(Native(), 270, 0);
    PumpAndStep();
    EXPECT_EQ(Input::MousePosition(), (Vec2{0, 1920}));
}

TEST_F(SdlInput, DraggingMovesTheTouchAndTheSdlButtonNumbersBecomeTheGames) {
    Open(1080, 1920);
    testing_support::PushMouseButton(Native(), true, SDL_BUTTON_LEFT, 100, 100);
    PumpAndStep();
    testing_support::PushMouseMotion(Native(), 130, 60);
    PumpAndStep();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The window's y falls from 100 to 60, which is upward, so the change on the screen is +40.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{30, 40}));

    testing_support::PushMouseButton(Native(), true, SDL_BUTTON_RIGHT, 130, 60);
    testing_support::PushMouseButton(Native(), true, SDL_BUTTON_MIDDLE, 130, 60);
    testing_support::PushMouseButton(Native(), true, SDL_BUTTON_X1, 130, 60);
    PumpAndStep();
    // SDL numbers the right button 3 and the middle one 2; the game uses 1 for right and 2 for
    // middle.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    // The left button still holds the one touch. The other buttons, the extra one included,
    // neither move it nor add another.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(SdlInput, MouseEventsMadeFromTouchesAndTouchesMadeFromTheMouseAreDropped) {
    Open(1080, 1920);
    // SDL marks events it makes from another device with these reserved ids. If they were let
    // through, one finger or one click would count twice.
    testing_support::PushMouseButton(Native(), true, SDL_BUTTON_LEFT, 100, 100, SDL_TOUCH_MOUSEID);
    testing_support::PushMouseMotion(Native(), 500, 500, SDL_TOUCH_MOUSEID);
    testing_support::PushFinger(Native(), SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);
    PumpAndStep();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), (Vec2{}));
}

TEST_F(SdlInput, RealFingersBecomeTouchesAtTheirWindowFraction) {
    Open(1080, 960);
    constexpr SDL_TouchID kScreen = 7;
    testing_support::PushFinger(Native(), SDL_FINGERDOWN, kScreen, 123, 0.5f, 0.5f);
    // A quarter of 1080 is 270, the width of the left bar, so this finger lands at x = 0 on the
    // screen.
    testing_support::PushFinger(Native(), SDL_FINGERDOWN, kScreen, 456, 0.25f, 0.0f);
    PumpAndStep();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{540, 960}));
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{0, 1920}));
    // Fingers become touches without also pressing the game's mouse button.
    EXPECT_FALSE(Input::GetMouseButton(0));

    testing_support::PushFinger(Native(), SDL_FINGERUP, kScreen, 123, 0.5f, 0.5f);
    PumpAndStep();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The second finger keeps its place in the list while the first one is ending.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(SdlInput, KeyRepeatsAreDroppedAndBothBackKeysCount) {
    Open(1080, 1920);
    testing_support::PushKey(true, SDLK_ESCAPE);
    PumpAndStep();
    EXPECT_TRUE(Input::BackKeyDown());
    // The last argument marks this as the system's repeat of a held key, which must not count as a
    // new press.
    testing_support::PushKey(true, SDLK_ESCAPE, true);
    PumpAndStep();
    EXPECT_FALSE(Input::BackKeyDown());
    testing_support::PushKey(false, SDLK_ESCAPE);
    // The back key found on phones. It shares a pump with the release of Escape, and its press
    // must still come through.
    testing_support::PushKey(true, SDLK_AC_BACK);
    PumpAndStep();
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Back));
    testing_support::PushKey(true, SDLK_q);
    PumpAndStep();
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Q));
}

TEST_F(SdlInput, LosingTheFocusWhileHeldCancelsTheTouchWithoutPausing) {
    Open(1080, 1920);
    testing_support::PushMouseButton(Native(), true, SDL_BUTTON_LEFT, 100, 100);
    PumpAndStep();
    testing_support::PushWindowEvent(Native(), SDL_WINDOWEVENT_FOCUS_LOST);
    PumpAndStep();
    ASSERT_EQ(Input::TouchCount(), 1);
    // Cancelled rather than Ended, and with no button-up, so the game does not take the loss of
    // focus for a finished tap.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(rig.World().IsPaused());
}

TEST(ScreenFit, AWindowWithNoAreaMapsWithoutDividingByZero) {
    const engine::ScreenFit fit = engine::ScreenFit::Make(0, 0, 1080, 1920);
    // With no area to fit into, the scale is 1 and there are no bars: x stays 10 and y becomes
    // 1920 - 20 = 1900.
    EXPECT_EQ(fit.WindowToScreen({10, 20}), (Vec2{10, 1900}));
}

}  // namespace
