// The window's events as the game sees them: close quits, minimise (or the system's background
// event) pauses, restore resumes, and a focus change alone does nothing. SDL's dummy video driver
// gives a real window object headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/DesktopWindow.h"
#include "tests/engine/platform/SdlEvents.h"
#include "tests/support/TestRig.h"

namespace {

using engine::DesktopWindow;
using engine::WindowSize;

// Opens a real window for each test and closes it afterwards. The rig is declared before the
// window, so the window is destroyed first.
class DesktopWindowEvents : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads the driver's name from the environment when video starts, so this has to come
        // before Open().
        testing_support::UseDummyVideo();
        ASSERT_TRUE(window.Open("Marrowick"));
    }
    void TearDown() override { window.Close(); }

    // Pushes one window event and pumps at once, so the World has already reacted when this
    // returns. No frame is run.
    void Send(SDL_WindowEventID id) {
        testing_support::PushWindowEvent(window.Native(), id);
        window.PumpEvents(rig.World());
    }

    testing_support::TestRig rig;
    engine::DesktopWindow window;
};

struct PauseProbe : engine::Component {
    int pauses = 0;
    int resumes = 0;
    // The conditional yields the chosen counter itself, so the increment lands on pauses or on
    // resumes.
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

TEST_F(DesktopWindowEvents, TheWindowIsTheLargestPortraitThatFitsTitledAndResizable) {
    SDL_Rect desktop{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desktop), 0);
    const WindowSize size = window.Size();
    EXPECT_EQ(size, DesktopWindow::LargestPortraitSize(desktop.w, desktop.h));
    // Cross-multiplied, so 9:16 is checked exactly in whole numbers: on a 1024 x 768 desktop the
    // size is 432 x 768, and both sides are 6912.
    EXPECT_EQ(size.width * 16, size.height * 9);
    EXPECT_LE(size.height, desktop.h);
    EXPECT_STREQ(SDL_GetWindowTitle(window.Native()), "Marrowick");
    EXPECT_TRUE(SDL_GetWindowFlags(window.Native()) & SDL_WINDOW_RESIZABLE);
}

TEST(DesktopWindowSize, LargestExactPortraitInsideTheDesktopAtMostFullHd) {
    struct Case {
        int desktopWidth, desktopHeight;
        WindowSize expected;
    };
    // The expected sizes are whole multiples of 9 x 16. For 1920 x 1080 the width allows 213 units
    // and the height 67, so the result is 67 * 9 = 603 by 67 * 16 = 1072. At 1000 x 3000 the width
    // allows 111 units, giving 999 x 1776. The multiple stays between 1 and 120.
    const Case cases[] = {
        {1024, 768, {432, 768}},     // SDL's dummy display
        {1920, 1080, {603, 1072}},   // landscape monitor: the height decides
        {2560, 1400, {783, 1392}},   // a usable area less the task bar
        {3840, 2160, {1080, 1920}},  // large monitors stop at 1080 x 1920
        {1000, 3000, {999, 1776}},   // tall and narrow: the width decides
        {0, 0, {9, 16}},             // no display reported: still a window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktopWidth) + " x " + std::to_string(c.desktopHeight));
        EXPECT_EQ(DesktopWindow::LargestPortraitSize(c.desktopWidth, c.desktopHeight), c.expected);
    }
}

TEST_F(DesktopWindowEvents, MinimiseAndRestorePauseOnlyOnAChange) {
    auto* probe = rig.World().CreateObject("probe")->AddComponent<PauseProbe>();
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(rig.World().IsPaused());
    Send(SDL_WINDOWEVENT_MINIMIZED);
    // A second minimise in a row must not reach the components as a second pause; the count at the
    // end shows it.
    Send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(rig.World().IsPaused());
    // Gaining the focus while minimised must not resume the game; that takes the restore.
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(rig.World().IsPaused());
    Send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(rig.World().IsPaused());
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(probe->resumes, 1);
}

// Phones send the background events around the minimise; desktops send only the minimise.
TEST_F(DesktopWindowEvents, EveryOrderOfHidingAndShowingPausesOnceAndResumesOnce) {
    // One event to send. App events need just their type, so the window event keeps its default
    // for them.
    struct Signal {
        Uint32 type;
        SDL_WindowEventID windowEvent = SDL_WINDOWEVENT_NONE;
    };
    const Signal minimised{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED};
    const Signal restored{SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED};
    const Signal willHide{SDL_APP_WILLENTERBACKGROUND}, didHide{SDL_APP_DIDENTERBACKGROUND};
    const Signal willShow{SDL_APP_WILLENTERFOREGROUND}, didShow{SDL_APP_DIDENTERFOREGROUND};
    struct Case {
        const char* name;
        std::vector<Signal> hide, show;
    };
    // The state is checked after a whole list has been sent, so a case fixes the outcome of its
    // order, not which of its events causes the pause or the resume.
    const Case cases[] = {
        {"desktop", {minimised}, {restored}},
        {"background only", {willHide, didHide}, {willShow, didShow}},
        {"phone", {willHide, didHide, minimised}, {willShow, didShow, restored}},
        {"restored before the foreground event", {minimised, didHide}, {restored, didShow}},
    };
    auto* probe = rig.World().CreateObject("probe")->AddComponent<PauseProbe>();
    // Pumps after each signal, so the events arrive one by one and cannot be taken together as a
    // single change. A window event also has to carry the window's id, hence the two ways of
    // pushing.
    const auto send = [this](const Signal& signal) {
        if (signal.type == SDL_WINDOWEVENT)
            testing_support::PushWindowEvent(window.Native(), signal.windowEvent);
        else
            testing_support::PushEvent(signal.type);
        window.PumpEvents(rig.World());
    };
    // The probe's counters run on through all the cases, so after case n both must equal n. A
    // doubled pause would show as n + 1.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        for (const Signal& e : c.hide) send(e);
        EXPECT_TRUE(rig.World().IsPaused());
        // Holds for the background events alone too, where no minimise was ever sent.
        EXPECT_TRUE(window.IsMinimized());
        for (const Signal& e : c.show) send(e);
        EXPECT_FALSE(rig.World().IsPaused());
        EXPECT_FALSE(window.IsMinimized());
        EXPECT_EQ(probe->pauses, round);
        EXPECT_EQ(probe->resumes, round);
        rig.Step();
    }
}

TEST_F(DesktopWindowEvents, ClosingTheWindowQuitsAtTheEndOfTheFrame) {
    Send(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(rig.World().IsQuitRequested());
    // Closing just records the request; the World has quit once the frame is over, so the current
    // frame can still finish.
    EXPECT_FALSE(rig.World().HasQuit());
    rig.Step();
    EXPECT_TRUE(rig.World().HasQuit());
}

}  // namespace
