// The SDL2_mixer back end on SDL's dummy driver (a real mixer, no speakers), and what happens when
// there is no sound device at all.

#include <SDL_mixer.h>

#include <set>

#include "engine/audio/MixerOutput.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/Resources.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/engine/platform/TempFolder.h"

namespace audio_tests {
namespace {

using engine::AudioOutputKind;

class MixerTest : public ::testing::Test {
protected:
    // Members are built from top to bottom, so the driver is already chosen when the rig and,
    // later, the audio system come up.
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", std::string("dummy")};
    testing_support::TestRig rig;

    // The source comes back ready but not started: the caller has to call Play before asking for
    // its channel.
    engine::AudioSource* Speaker(const std::string& name, const engine::ClipRef& clip) {
        auto* source = rig.World().CreateObject(name)->AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        return source;
    }
};

TEST_F(MixerTest, OpensAt44kStereoAndPlaysEachSourceOnItsOwnChannel) {
    engine::AudioSystem& audio = engine::AudioSystem::Start(rig.World(), AudioOutputKind::Mixer);
    // Asking for Mixer is no promise: without a device Start falls back to Silent, so the kind is
    // checked before the cast to the mixer's own type.
    ASSERT_EQ(audio.OutputKind(), AudioOutputKind::Mixer);
    auto* mixer = dynamic_cast<engine::MixerOutput*>(&audio.Output());
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->DriverName(), "dummy");
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Info, "SDL2_mixer on the dummy driver"), 1);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when no device is open, so this proves the opening as well as the
    // format.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, 2);

    const engine::ClipRef clip = MakeClipSeconds("Half", 0.5);
    engine::AudioSource* a = Speaker("a", clip);
    engine::AudioSource* b = Speaker("b", clip);
    a->SetVolume(0.5f);
    a->Play();
    b->Play();
    const int ca = mixer->ChannelOf(a->Serial());
    const int cb = mixer->ChannelOf(b->Serial());
    ASSERT_GE(ca, 0);
    ASSERT_GE(cb, 0);
    EXPECT_NE(ca, cb);
    // Passing -1 reads the volume without changing it. SDL2_mixer's scale ends at 128, so a source
    // at 0.5 gives 0.5 * 128 = 64, while b, left at its default, gets the full 128.
    EXPECT_EQ(Mix_Volume(ca, -1), 64);
    EXPECT_EQ(Mix_Volume(cb, -1), MIX_MAX_VOLUME);

    rig.Step(5);
    EXPECT_EQ(Mix_Playing(ca), 1);
    EXPECT_EQ(Mix_Playing(cb), 1);

    // Muted: the channel goes on, without sound.
    b->SetMute(true);
    EXPECT_EQ(Mix_Volume(cb, -1), 0);
    EXPECT_EQ(Mix_Playing(cb), 1);
    audio.SetMasterVolume(0.5f);
    // Source and master volume multiply: 0.5 * 0.5 * 128 = 32. The change reaches a channel that
    // is already playing.
    EXPECT_EQ(Mix_Volume(ca, -1), 32);

    a->Stop();
    EXPECT_EQ(mixer->ChannelOf(a->Serial()), -1);
    EXPECT_EQ(Mix_Playing(ca), 0);

    // The clock, not the mixer, ends the clip: on the same frame as on the recording sink.
    rig.Step(24);
    // A frame is 1/60 s, so the 0.5 s clip lasts 30 frames. The 5 steps above and these 24 make
    // 29, one short of the end.
    EXPECT_TRUE(b->IsPlaying());
    rig.Step();
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(mixer->ChannelOf(b->Serial()), -1);
    EXPECT_EQ(Mix_Playing(cb), 0);
}

TEST_F(MixerTest, AllChannelsBusyDoublesThem) {
    engine::AudioSystem& audio = engine::AudioSystem::Start(rig.World(), AudioOutputKind::Mixer);
    auto* mixer = dynamic_cast<engine::MixerOutput*>(&audio.Output());
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->ChannelCount(), engine::MixerOutput::kInitialChannels);
    const engine::ClipRef clip = audio.FindClip(kBoom);
    std::vector<engine::AudioSource*> sources;
    std::set<int> used;
    // The <= starts one source more than there are channels at first, and that last one forces the
    // growth.
    for (int i = 0; i <= engine::MixerOutput::kInitialChannels; ++i) {
        sources.push_back(Speaker(std::to_string(i), clip));
        sources.back()->Play();
        used.insert(mixer->ChannelOf(sources.back()->Serial()));
    }
    EXPECT_EQ(mixer->ChannelCount(), 2 * engine::MixerOutput::kInitialChannels);
    EXPECT_EQ(Mix_AllocateChannels(-1), 2 * engine::MixerOutput::kInitialChannels);
    EXPECT_EQ(used.size(), sources.size());
    // The size check alone would let a single -1 pass as one more distinct value.
    EXPECT_EQ(used.count(-1), 0u);
    rig.Step(3);
    for (const int channel : used) EXPECT_EQ(Mix_Playing(channel), 1) << channel;

    // A freed channel is taken again before any new one is made.
    const int freed = mixer->ChannelOf(sources[3]->Serial());
    // The channel has to be read before this call, since ChannelOf gives -1 afterwards. The
    // doubling left spare channels too, yet the freed one is expected to be chosen.
    sources[3]->Stop();
    engine::AudioSource* next = Speaker("next", clip);
    next->Play();
    EXPECT_EQ(mixer->ChannelOf(next->Serial()), freed);
}

TEST_F(MixerTest, ALoopIsPlayedByTheMixerAcrossTheWrap) {
    engine::AudioSystem& audio = engine::AudioSystem::Start(rig.World(), AudioOutputKind::Mixer);
    auto* mixer = dynamic_cast<engine::MixerOutput*>(&audio.Output());
    ASSERT_NE(mixer, nullptr);
    // 0.1 s is 6 frames, so the 20 steps below pass the end three times. The same channel number
    // afterwards shows that the loop was not moved to another channel.
    engine::AudioSource* music = Speaker("music", MakeClipSeconds("Tenth", 0.1));
    music->SetLoop(true);
    music->Play();
    const int channel = mixer->ChannelOf(music->Serial());
    rig.Step(20);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(mixer->ChannelOf(music->Serial()), channel);
    EXPECT_EQ(Mix_Playing(channel), 1);
}

// The same clips, clocks and ends as with a device: only the sound is missing.
TEST(NoSoundDevice, PlaysSilentlyWithTheSameClipsAndTimingsAfterOneLogLine) {
    testing_support::TempFolder temp;
    testing_support::ScopedEnv resources{engine::Resources::kEnvVar, (temp.Path() / "resources").string()};
    // SDL knows no driver of this name, so opening the device fails as on a machine without sound.
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", std::string("no-such-driver")};
    WriteFile(temp.Path() / "resources/sounds/Chime.wav", WavBytes(engine::AudioClip::kRate, 2, 22050));
    testing_support::TestRig rig;

    engine::AudioSystem& audio = engine::AudioSystem::Start(rig.World(), AudioOutputKind::Mixer);
    EXPECT_EQ(audio.OutputKind(), AudioOutputKind::Silent);
    EXPECT_STREQ(audio.Output().Name(), "silent");
    EXPECT_EQ(rig.CountLogs("Audio: "), 1);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "no sound device"), 1);

    // The sound file still decodes, so its length holds.
    EXPECT_EQ(audio.FindClip(kChime)->Frames(), 22050);
    EXPECT_EQ(audio.FindClip(kBoom)->SampleHash(), engine::SoundSynth::Synthesise(kBoom).SampleHash());

    auto* source = rig.World().CreateObject("s")->AddComponent<engine::AudioSource>();
    source->SetClip(audio.FindClip(kChime));
    source->Play();
    // 22050 frames at 44100 Hz are 0.5 s, or 30 steps, so the source still plays after 29 and
    // stops on the next.
    rig.Step(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 29.0 / 60.0, 1e-4);
    rig.Step();
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace audio_tests
