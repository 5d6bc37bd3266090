#pragma once
// Back end: the recording sink for headless runs. Plays nothing.
// Implements, each as one event stamped with the frame (number and unscaled time):
//   [x] play (and restart)   [x] stop   [x] clip end   [x] loop wrap
//   [x] volume, mute, loop and master-volume changes (with the gain that would be heard)

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Stop, End, Loop, Change };

    Kind kind = Kind::Play;
    uint64_t frame = 0;
    double time = 0;  // unscaled time of the frame
    uint64_t source = 0;
    std::string sourceName;
    std::string clip;
    float volume = 1;
    float gain = 1;
    bool mute = false;
    bool loop = false;
};

const char* AudioEventKindName(AudioEvent::Kind kind);

class RecordingOutput final : public AudioOutput {
public:
    const char* Name() const override { return "recording"; }
    void Play(const Voice& voice) override { Record(AudioEvent::Kind::Play, voice); }
    void Stop(const Voice& voice, bool ended) override {
        Record(ended ? AudioEvent::Kind::End : AudioEvent::Kind::Stop, voice);
    }
    void Looped(const Voice& voice) override { Record(AudioEvent::Kind::Loop, voice); }
    void Changed(const Voice& voice) override { Record(AudioEvent::Kind::Change, voice); }

    const std::vector<AudioEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    void Record(AudioEvent::Kind kind, const Voice& voice);

    std::vector<AudioEvent> events_;
};

}  // namespace engine
