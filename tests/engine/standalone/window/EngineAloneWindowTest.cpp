// The engine without a game in a real window under Xvfb: its own sprite drawn by the SDL2 back
// end in its colour, read back and saved as a PNG, while its own sound plays on the dummy driver.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/standalone/DemoScene.h"
#include "tests/support/WindowRig.h"

namespace {

using namespace standalone_test;
using engine::Rgba8;
using testing_support::WindowRig;

TEST(EngineAloneWindow, TheSdlBackEndDrawsItsOwnSpriteWhileItsSoundPlays) {
    if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", std::string("dummy")};
    RegisterDemoArt();
    WindowRig rig;
    ASSERT_TRUE(rig.IsOpen());
    engine::AudioSystem& audio = engine::AudioSystem::Start(rig.World(), engine::AudioOutputKind::Mixer);
    EXPECT_EQ(audio.OutputKind(), engine::AudioOutputKind::Mixer);
    const DemoScene scene = BuildDemoScene(rig.World());
    scene.speaker->Play();

    rig.Step(3);
    EXPECT_FALSE(rig.SavePng("engine_alone_" + rig.DriverName()).empty()) << "saving the captured frame";
    const std::optional<engine::Image> frame = rig.CaptureFrame();
    ASSERT_TRUE(frame);
    // The star's middle at the screen's centre; the corners of the screen are background.
    WindowRig::ExpectColours(*frame, {
                                         {"the star's middle", {540, 960}, Rgba8::From(kStarColor), 6},
                                         {"background, lower left", {60, 60}, Rgba8::From(kBackground), 3},
                                         {"background, upper right", {1020, 1860}, Rgba8::From(kBackground), 3},
                                     });
    EXPECT_TRUE(scene.speaker->IsPlaying());
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
}

}  // namespace
