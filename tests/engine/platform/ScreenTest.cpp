// The logical screen and its safe area, as tests and the developer option set them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/Screen.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Screen;
using engine::ScreenRect;

TEST(Screen, StartsAtTheReferenceSizeAllSafeAndANewSizeIsAllSafeAgain) {
    testing_support::TestRig rig;
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 1920}));
    // Sets a smaller safe area first, so that the last check shows the new size replacing it
    // rather than leaving it alone.
    rig.SetSafeArea({0, 0, 1080, 1800});
    rig.SetScreen(1080, 2340);
    EXPECT_EQ(Screen::Height(), 2340);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 2340}));
}

TEST(Screen, ASizeWithNoAreaIsRefusedAndLogged) {
    testing_support::TestRig rig;
    for (const auto& [w, h] : {std::pair{0, 1920}, std::pair{1080, -1}}) {
        // A refused size must leave the old one in place, and each refusal logs one error, which
        // makes two in all.
        Screen::SetSize(w, h);
        EXPECT_EQ(Screen::Width(), 1080);
        EXPECT_EQ(Screen::Height(), 1920);
    }
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Screen: refused"), 2);
}

TEST(Screen, ASafeAreaIsKeptInsideTheScreen) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        ScreenRect set, kept;
        bool warned;
    };
    // Rectangles are x, y, width and height, with y upward from the bottom. Edges are clipped, not
    // moved: from -10 with width 1100 the right edge is 1090, so the kept part runs from 0 to
    // 1080. A rectangle wholly above the top keeps no height.
    const Case cases[] = {
        {"notch at the top", {0, 0, 1080, 1800}, {0, 0, 1080, 1800}, false},
        {"inset on every side", {40, 60, 1000, 1780}, {40, 60, 1000, 1780}, false},
        {"reaching past the left and right", {-10, 0, 1100, 1920}, {0, 0, 1080, 1920}, true},
        {"starting above the top", {0, 2000, 1080, 100}, {0, 1920, 1080, 0}, true},
        {"negative size", {100, 100, -50, 200}, {100, 100, 0, 200}, true},
        {"not a number", {nan, 0, 1080, 1920}, {0, 0, 1080, 1920}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case starts from the full safe area and an empty log, so the warning
        // count belongs to this case.
        testing_support::TestRig rig;
        rig.SetSafeArea(c.set);
        EXPECT_EQ(Screen::SafeArea(), c.kept);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "safe area"), c.warned ? 1 : 0);
    }
}

}  // namespace
