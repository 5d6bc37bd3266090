// The engine without a game: a program of the engine's libraries alone registers a sprite and a
// sound of its own, draws a frame headless and plays the sound on SDL's dummy audio driver.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerOutput.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/standalone/DemoScene.h"
#include "tests/support/TestRig.h"

namespace {

using namespace standalone_test;

TEST(EngineAlone, DrawsASpriteAndPlaysASoundOfItsOwn) {
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", std::string("dummy")};
    RegisterDemoArt();
    testing_support::TestRig rig;
    engine::AudioSystem& audio = engine::AudioSystem::Start(rig.World(), engine::AudioOutputKind::Mixer);
    ASSERT_EQ(audio.OutputKind(), engine::AudioOutputKind::Mixer);
    auto* mixer = dynamic_cast<engine::MixerOutput*>(&audio.Output());
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->DriverName(), "dummy");
    auto backend = std::make_unique<engine::HeadlessBackend>();
    engine::HeadlessBackend* headless = backend.get();
    engine::RenderSystem::Attach(rig.World(), std::move(backend));

    const DemoScene scene = BuildDemoScene(rig.World());
    ASSERT_NE(scene.speaker->Clip(), nullptr);
    EXPECT_EQ(scene.speaker->Clip()->origin, engine::AudioClip::Origin::Synthesised);
    scene.speaker->Play();
    rig.Step();

    // Drawn: one quad of the star, painted by its own painter.
    const engine::DrawList& list = engine::RenderSystem::LastList();
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(engine::Sprites::Get(list.commands[0].sprite).name, kSprite);
    EXPECT_EQ(headless->Stats().frames, 1u);
    const engine::SpriteData& star = engine::Sprites::Get(kSprite);
    EXPECT_FALSE(star.placeholder);
    EXPECT_EQ(star.image.At(64, 64), engine::Rgba8::From(kStarColor));

    // Heard: on a mixer channel until the clip's end.
    EXPECT_TRUE(scene.speaker->IsPlaying());
    EXPECT_GE(mixer->ChannelOf(scene.speaker->Serial()), 0);
    EXPECT_TRUE(rig.StepUntil([&] { return !scene.speaker->IsPlaying(); }, 30));
    EXPECT_NEAR(static_cast<double>(rig.Frame()) / 60.0, kClipSeconds, 2.0 / 60.0);

    // Nothing of a game in here: only the engine's own sprites beside the demo's, only its sound.
    EXPECT_EQ(engine::Sprites::PainterNames(), (std::vector<std::string>{"circle", kSprite, "white"}));
    EXPECT_EQ(engine::SoundSynth::Names(), (std::vector<std::string>{kClip}));
    EXPECT_EQ(audio.Clips().Names(), (std::vector<std::string>{kClip}));
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
    engine::RenderSystem::Detach();
}

}  // namespace
