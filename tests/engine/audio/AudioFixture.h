#pragma once
// A rig with its audio on the recording sink, speakers to place, clips of chosen lengths, small
// WAV files written to disk, and the synthesised voices these tests register for themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/SynthTrack.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/TestRig.h"

namespace audio_tests {

// Runs a callback from its Update, so a test can act inside a frame.
struct OnUpdate : engine::Component {
    std::function<void()> run;
    void Update() override {
        if (run) {
            auto once = std::move(run);
            run = nullptr;
            once();
        }
    }
};

// Voices of the tests' own, in every audio system these programs start: a half-second burst, a
// chime of two notes and a short tick.
inline constexpr const char* kBoom = "Boom";
inline constexpr const char* kChime = "Chime";
inline constexpr const char* kTick = "Tick";

inline bool RegisterTestVoices() {
    engine::SoundSynth::Register(kBoom, [](std::string_view name, engine::SynthRandom& rng) {
        engine::SynthTrack t(0.5);
        t.Noise(0, 0.5, rng.Between(5000, 8000), 300, 1.0, 6, rng);
        t.Tone(0, 0.4, 110, 40, engine::SynthWave::Sine, 0.9, 6);
        return t.Finish(name, 0.7);
    });
    engine::SoundSynth::Register(kChime, [](std::string_view name, engine::SynthRandom& rng) {
        const double f = rng.Between(700, 900);
        engine::SynthTrack t(0.4);
        t.Tone(0, 0.15, f, f, engine::SynthWave::Soft, 0.5, 10);
        t.Tone(0.1, 0.3, f * 1.5, f * 1.5, engine::SynthWave::Sine, 0.5, 8);
        return t.Finish(name, 0.55);
    });
    engine::SoundSynth::Register(kTick, [](std::string_view name, engine::SynthRandom& rng) {
        engine::SynthTrack t(0.04);
        t.Tone(0, 0.04, rng.Between(2000, 2400), 1700, engine::SynthWave::Sine, 0.7, 90);
        return t.Finish(name, 0.6);
    });
    return true;
}
inline const bool kTestVoicesRegistered = RegisterTestVoices();

// A clip of a plain tone with an exact number of frames.
inline engine::ClipRef MakeClip(const std::string& name, int64_t frames, double hz = 440) {
    engine::AudioClip clip;
    clip.name = name;
    for (int64_t i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(std::lround(8000 * std::sin(6.283185307179586 * hz * i / engine::AudioClip::kRate)));
        clip.samples.push_back(s);
        clip.samples.push_back(s);
    }
    return std::make_shared<const engine::AudioClip>(std::move(clip));
}

inline engine::ClipRef MakeClipSeconds(const std::string& name, double seconds) {
    return MakeClip(name, std::llround(seconds * engine::AudioClip::kRate));
}

// A PCM WAV file: 16-bit, `channels` channels, `frames` frames of a ramp.
inline std::string WavBytes(int rate, int channels, int frames) {
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::string w(44 + dataBytes, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&w[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&w[at], &v, 2); };
    std::memcpy(&w[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, static_cast<uint16_t>(channels));
    put32(24, static_cast<uint32_t>(rate));
    put32(28, static_cast<uint32_t>(rate * channels * 2));
    put16(32, static_cast<uint16_t>(channels * 2));
    put16(34, 16);
    std::memcpy(&w[36], "data", 4);
    put32(40, dataBytes);
    for (int i = 0; i < frames * channels; ++i) {
        const auto s = static_cast<int16_t>((i * 97) % 20000 - 10000);
        std::memcpy(&w[44 + 2 * static_cast<size_t>(i)], &s, 2);
    }
    return w;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class AudioTest : public ::testing::Test {
protected:
    testing_support::TestRig rig;
    testing_support::AudioRecorder recorder{rig.World()};

    engine::AudioSource* Speaker(const std::string& name, engine::ClipRef clip) {
        auto* source = rig.World().CreateObject(name)->AddComponent<engine::AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
    // Runs `what` inside the next frame's Update.
    void InNextFrame(std::function<void()> what) {
        rig.World().CreateObject("driver")->AddComponent<OnUpdate>()->run = std::move(what);
        rig.Step();
    }
};

}  // namespace audio_tests
