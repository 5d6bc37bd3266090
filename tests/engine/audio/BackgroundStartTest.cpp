// Audio started in the background: the clips made on worker threads become ready with the samples
// a start at once makes; a source played while its clip is still being made neither holds up the
// frame nor is lost, and plays from its clip's start once it is ready (unless it was stopped or
// went inactive first); the sound device opens on a worker thread and the sources playing by then
// start on it. The voice below is held by the test, so a frame that waited for it would never end.

#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/audio/MixerOutput.h"
#include "engine/audio/RecordingOutput.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/engine/platform/TempFolder.h"

namespace audio_tests {
namespace {

using engine::AudioEvent;
using engine::AudioOutputKind;
using engine::AudioStart;

// A voice that makes nothing until the test lets it.
class Gate {
public:
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void Pass() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void Close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
};

Gate& HeldVoiceGate() {
    static Gate gate;
    return gate;
}

constexpr const char* kHeld = "Held";

engine::AudioClip HeldVoice(std::string_view name, engine::SynthRandom& rng) {
    HeldVoiceGate().Pass();
    engine::SynthTrack t(0.25);
    t.Tone(0, 0.25, rng.Between(500, 600), 500, engine::SynthWave::Sine, 0.7, 10);
    return t.Finish(name, 0.6);
}

class BackgroundStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered anew, so the next background start makes the clip again.
        HeldVoiceGate().Close();
        engine::SoundSynth::Register(kHeld, HeldVoice);
    }
    void TearDown() override {
        HeldVoiceGate().Open();
        engine::SoundSynth::AwaitClips();
    }
    engine::AudioSystem& StartRecording() {
        return engine::AudioSystem::Start(rig.World(), AudioOutputKind::Recording, AudioStart::InBackground);
    }
    engine::AudioSource* HeldSpeaker(const char* name = "speaker") {
        auto* source = rig.World().CreateObject(name)->AddComponent<engine::AudioSource>();
        EXPECT_TRUE(source->SetClip(kHeld)) << "the clip is there by name before it is made";
        return source;
    }
    static int Count(engine::AudioSystem& audio, AudioEvent::Kind kind, std::string_view clip = kHeld) {
        int n = 0;
        for (const AudioEvent& e : audio.Recording()->Events())
            if (e.kind == kind && e.clip == clip) ++n;
        return n;
    }
    void InNextFrame(std::function<void()> what) {
        rig.World().CreateObject("driver")->AddComponent<OnUpdate>()->run = std::move(what);
        rig.Step();
    }
    // Lets the held voice finish and waits for it, off the frame loop.
    static void Release() {
        HeldVoiceGate().Open();
        engine::SoundSynth::AwaitClips();
    }

    testing_support::TestRig rig;
};

TEST_F(BackgroundStartTest, EveryClipBecomesReadyWithTheSamplesOfAStartAtOnce) {
    engine::AudioSystem& audio = StartRecording();
    Release();
    for (const char* name : {kBoom, kChime, kTick, kHeld}) {
        SCOPED_TRACE(name);
        const engine::ClipRef clip = audio.FindClip(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->IsReady());
        EXPECT_EQ(clip->SampleHash(), engine::SoundSynth::Synthesise(name).SampleHash());
    }
}

TEST_F(BackgroundStartTest, ASourcePlayedBeforeItsClipIsMadeWaitsWithoutHoldingTheFrameThenPlaysOnce) {
    engine::AudioSystem& audio = StartRecording();
    engine::AudioSource* source = HeldSpeaker();
    InNextFrame([&] { source->Play(); });
    rig.Step(3);  // the voice is still held: these frames end without it
    EXPECT_FALSE(audio.FindClip(kHeld)->IsReady());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.WaitingCount(), 1);
    InNextFrame([&] { source->Play(); });  // asked again: still one wait
    EXPECT_EQ(audio.WaitingCount(), 1);
    EXPECT_EQ(Count(audio, AudioEvent::Kind::Play), 0);

    Release();
    rig.Step();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio.WaitingCount(), 0);
    EXPECT_EQ(Count(audio, AudioEvent::Kind::Play), 1);
    // From the clip's start: it ends a quarter second on, as any play of it does.
    rig.StepSeconds(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    rig.StepSeconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Count(audio, AudioEvent::Kind::End), 1);
}

TEST_F(BackgroundStartTest, AWaitingSourceStoppedOrMadeInactiveBeforeItsClipIsReadyNeverPlays) {
    engine::AudioSystem& audio = StartRecording();
    engine::AudioSource* stopped = HeldSpeaker("stopped");
    engine::AudioSource* hidden = HeldSpeaker("hidden");
    engine::AudioSource* changed = HeldSpeaker("changed");
    engine::AudioSource* gone = HeldSpeaker("gone");
    engine::AudioSource* kept = HeldSpeaker("kept");
    for (engine::AudioSource* s : {stopped, hidden, changed, gone, kept}) s->Play();
    EXPECT_EQ(audio.WaitingCount(), 5);
    stopped->Stop();
    hidden->GetGameObject()->SetActive(false);
    changed->SetClip(MakeClipSeconds("Other", 0.5));
    rig.World().Destroy(gone->GetGameObject());
    rig.Step();
    EXPECT_EQ(audio.WaitingCount(), 1);

    Release();
    rig.Step();
    EXPECT_EQ(Count(audio, AudioEvent::Kind::Play), 1);
    EXPECT_TRUE(kept->IsPlaying());
    for (engine::AudioSource* s : {stopped, hidden, changed}) EXPECT_FALSE(s->IsPlaying()) << s->Name();
}

// The mixer on SDL's dummy driver, opened on a worker thread.
TEST_F(BackgroundStartTest, TheDeviceOpensOnAWorkerAndWhatPlaysByThenStartsOnIt) {
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", std::string("dummy")};
    engine::AudioSystem& audio =
        engine::AudioSystem::Start(rig.World(), AudioOutputKind::Mixer, AudioStart::InBackground);
    Release();
    auto* source = rig.World().CreateObject("looping")->AddComponent<engine::AudioSource>();
    source->SetClip(MakeClipSeconds("Long", 2));
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "the clock runs whether the device is open yet or not";
    for (int i = 0; i < 600 && audio.IsOpening(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rig.Step();
    }
    ASSERT_FALSE(audio.IsOpening());
    ASSERT_EQ(audio.OutputKind(), AudioOutputKind::Mixer);
    auto* mixer = dynamic_cast<engine::MixerOutput*>(&audio.Output());
    ASSERT_NE(mixer, nullptr);
    const int channel = mixer->ChannelOf(source->Serial());
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Info, "SDL2_mixer on the dummy driver"), 1);
    source->Stop();
    EXPECT_EQ(Mix_Playing(channel), 0);
}

}  // namespace
}  // namespace audio_tests
