// The back key on a screen: a first press warns, a second within two seconds leaves the game
// through the platform quit, and popups never close on it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/frame/BaseScreen.h"
#include "tests/game/frame/FrameTestSupport.h"
#include "tests/game/frame/ScreenFixture.h"

namespace {

using namespace screen_test;
using engine::LogLevel;

using StringList = std::vector<std::string>;

// Adds a scripted Escape press to the screen fixture. The quitting case does not use it and builds
// its own rig.
class BackKeyTest : public ScreenFixture {
public:
    // Scripts the key for the coming frame and then steps that frame, so the press has been played
    // when this returns. Two calls in a row land on neighbouring frames.
    void PressBack() {
        rig.Script().KeyPress(rig.NextFrame(), engine::Key::Escape);
        rig.Step();
    }
};

// Each case in a world of its own, as one of them ends it.
TEST(BackKey, ASecondPressWithinTwoSecondsQuitsOtherwiseItWarnsAgain) {
    struct Case {
        double gap;
        bool quits;
    };
    const Case cases[] = {{1.9, true}, {2.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        testing_support::TestRig local;
        engine::World& world = local.World();
        auto* screen = world.CreateObject("Screen")->AddComponent<Vorrendal::BaseScreen>();
        (void)screen;
        int quitHooks = 0;
        int notificationsAtQuit = -1;
        // The probe notes how many notification lines were logged when the quit hook runs, which
        // turns the order of the two into a number. A value of -1 means the hook never ran.
        frame_test::AddQuitProbe(world, [&] {
            ++quitHooks;
            notificationsAtQuit = local.CountLogs(LogLevel::Info, "NotificationManager");
        });
        local.Step();

        local.Script().KeyPress(local.NextFrame(), engine::Key::Escape);
        local.Step();
        EXPECT_EQ(local.ToastTexts(), (StringList{"Press again to quit!"}));
        EXPECT_EQ(local.CountLogs(LogLevel::Info, "Toasting: Press again to quit!"), 1);
        EXPECT_EQ(local.CountLogs(LogLevel::Info, "Press again to quit!"), 2) << "the toast's line and its own";

        // At 60 frames a second 1.9 s is 114 frames and 2.1 s is 126. Rounding keeps a product
        // just under 114 from becoming 113. One frame fewer is stepped below, because the step
        // that plays the second press supplies the last one.
        const int gapFrames = static_cast<int>(std::lround(c.gap * 60));
        local.Step(gapFrames - 1);
        local.Script().KeyPress(local.NextFrame(), engine::Key::Escape);
        local.Step();
        EXPECT_EQ(world.HasQuit(), c.quits);
        EXPECT_EQ(quitHooks, c.quits ? 1 : 0);
        if (c.quits) {
            EXPECT_EQ(notificationsAtQuit, 1) << "the notifications go out before the quit";
            EXPECT_EQ(local.ToastTexts().size(), 1u);
        } else {
            EXPECT_EQ(local.CountLogs(LogLevel::Info, "NotificationManager"), 0);
            EXPECT_EQ(local.ToastTexts(), (StringList{"Press again to quit!", "Press again to quit!"}));
        }
    }
}

TEST_F(BackKeyTest, TheBackKeyNeverClosesAPopup) {
    auto* popup = Open<ProbePopup>(kProbe);
    ASSERT_NE(popup, nullptr);
    PressBack();
    // Longer than the two-second window, so the second press does not count as the confirming one.
    rig.StepSeconds(2.5);
    PressBack();
    EXPECT_FALSE(popup->closing());
    EXPECT_EQ(popup->closes, 0);
    EXPECT_EQ(screen->TopPopup(), popup);
}

TEST_F(BackKeyTest, AScreenShownAgainStartsWithoutTheWarning) {
    PressBack();
    EXPECT_TRUE(screen->quitToasted());
    // Switching the object off and on clears the warning, so the next press is a first press again
    // although it comes only frames after the earlier one.
    screen->GetGameObject()->SetActive(false);
    screen->GetGameObject()->SetActive(true);
    EXPECT_FALSE(screen->quitToasted());
    PressBack();
    EXPECT_FALSE(World().IsQuitRequested());
}

}  // namespace
