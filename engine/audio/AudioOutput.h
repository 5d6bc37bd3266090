#pragma once
// What the audio system tells the speakers. Every source's timing runs in the audio system, the
// same for every output; an output only turns these calls into sound, a record, or nothing.

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// A playing source as an output sees it.
struct Voice {
    uint64_t source = 0;          // the source's serial, stable while it lives
    std::string_view sourceName;  // its object's name; valid during the call only
    ClipRef clip;
    float volume = 1;  // the source's own volume
    bool mute = false;
    bool loop = false;
    float gain = 1;  // what reaches the speakers: volume x master volume, 0 when muted
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual const char* Name() const = 0;

    // From the clip's start; a voice that is playing starts again.
    virtual void Play(const Voice& voice) = 0;
    // `ended`: the clip ran out; otherwise the source was stopped.
    virtual void Stop(const Voice& voice, bool ended) = 0;
    // A looping voice passed its clip's end and went on from the start.
    virtual void Looped(const Voice& voice) = 0;
    // Volume, mute, loop or the master volume changed.
    virtual void Changed(const Voice& voice) = 0;
};

// Back end: none. Implements every call as nothing; used when there is no sound device.
class SilentOutput final : public AudioOutput {
public:
    const char* Name() const override { return "silent"; }
    void Play(const Voice&) override {}
    void Stop(const Voice&, bool) override {}
    void Looped(const Voice&) override {}
    void Changed(const Voice&) override {}
};

}  // namespace engine
