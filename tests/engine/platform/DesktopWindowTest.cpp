// The window's events as the game sees them: close quits, minimise pauses, restore resumes, and a
// focus change alone does nothing. SDL's dummy video driver gives a real window object headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/DesktopWindow.h"
#include "tests/support/TestRig.h"

namespace {

class DesktopWindowEvents : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(window.Open("Marrowick"));
    }
    void TearDown() override { window.Close(); }

    void Send(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = SDL_GetWindowID(window.Native());
        SDL_PushEvent(&e);
        window.PumpEvents(rig.World());
    }

    testing_support::TestRig rig;
    engine::DesktopWindow window;
};

struct PauseProbe : engine::Component {
    int pauses = 0;
    int resumes = 0;
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

TEST_F(DesktopWindowEvents, TheWindowIsPortraitAndTitled) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window.Native(), &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_STREQ(SDL_GetWindowTitle(window.Native()), "Marrowick");
}

TEST_F(DesktopWindowEvents, MinimiseAndRestorePauseOnlyOnAChange) {
    auto* probe = rig.World().CreateObject("probe")->AddComponent<PauseProbe>();
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(rig.World().IsPaused());
    Send(SDL_WINDOWEVENT_MINIMIZED);
    Send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(rig.World().IsPaused());
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(rig.World().IsPaused());
    Send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(rig.World().IsPaused());
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(probe->resumes, 1);
}

TEST_F(DesktopWindowEvents, ClosingTheWindowQuitsAtTheEndOfTheFrame) {
    Send(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(rig.World().IsQuitRequested());
    EXPECT_FALSE(rig.World().HasQuit());
    rig.Step();
    EXPECT_TRUE(rig.World().HasQuit());
}

}  // namespace
