// Everything the level screen and its pause popup draw has a picture: a name without a painter
// shows as a magenta-and-black placeholder, which no headless layout test would notice.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderSystem.h"
#include "tests/game/play/LevelScreenFixture.h"

namespace {

using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;

class LevelScreenArt : public LevelScreenFixture {};

TEST_F(LevelScreenArt, TheBoardTheHudAndThePausePopupDrawNoPlaceholder) {
    engine::RenderSystem::Attach(rig.World(), std::make_unique<engine::HeadlessBackend>());
    OpenAndPlay({PictureLevel::Of("R R G G B B R R G G B\n R G G B B R R G G B\nB B R R G G B B R R G")});
    rig.StepSeconds(0.5);
    screen->OnPauseButtonPressed();
    rig.StepSeconds(1.0);
    EXPECT_EQ(rig.CountLogs("drawing a placeholder"), 0);
    for (const std::string& line : rig.LogTexts(engine::LogLevel::Warning))
        EXPECT_EQ(line.find("no sprite named"), std::string::npos) << line;
}

}  // namespace
