#pragma once
// Sounds in headless tests: starts the world's audio on the recording sink and reads back what
// would have been heard. Header only; a test program using it links engine_audio.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingOutput.h"
#include "engine/core/World.h"

namespace testing_support {

class AudioRecorder {
public:
    explicit AudioRecorder(engine::World& world)
        : audio_(&engine::AudioSystem::Start(world, engine::AudioOutputKind::Recording)) {}

    engine::AudioSystem& Audio() { return *audio_; }

    const std::vector<engine::AudioEvent>& Events() const { return audio_->Recording()->Events(); }
    std::vector<engine::AudioEvent> Events(engine::AudioEvent::Kind kind) const {
        std::vector<engine::AudioEvent> out;
        for (const auto& e : Events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // The clips started, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& e : Events(engine::AudioEvent::Kind::Play)) names.push_back(e.clip);
        return names;
    }
    int Count(engine::AudioEvent::Kind kind, std::string_view clip = {}) const {
        int n = 0;
        for (const auto& e : Events())
            if (e.kind == kind && (clip.empty() || e.clip == clip)) ++n;
        return n;
    }
    void Clear() { audio_->Recording()->Clear(); }

private:
    engine::AudioSystem* audio_;  // lives as long as the world
};

}  // namespace testing_support
