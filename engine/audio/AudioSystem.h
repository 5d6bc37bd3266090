#pragma once
// `engine::AudioSystem`: the sound of one world: its clips by name, the master volume, the clock of
// every playing source, and the output that makes them heard.
//
// Timing is the same whatever the output. At each frame's input step a playing source moves on by
// the frame's unscaled time (a source started during a frame first moves in the next one); a
// looping one wraps at its clip's length, any other ends there. The output (SDL2_mixer, the
// recording sink or nothing) only hears of plays, stops, ends, wraps and volume changes.
//
// Clips are made when the system starts: a synthesised clip for every name registered with
// SoundSynth, replaced by the sound file of that name where one decodes (see SoundFiles.h).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;
class RecordingOutput;
class World;

enum class AudioOutputKind {
    Mixer,      // SDL2_mixer; without a sound device, silent (one log line)
    Recording,  // the recording sink, for headless runs
    Silent,
};

class AudioSystem : public std::enable_shared_from_this<AudioSystem> {
public:
    // The current world's audio; made on first use with silent output when none was started.
    // Null (with an error line) when there is no world.
    static AudioSystem* Current();
    // Starts the world's audio on an output. One that the world had stops its sources and is
    // replaced.
    static AudioSystem& Start(World& world, AudioOutputKind kind);

    AudioSystem(World& world, AudioOutputKind kind);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioClips& Clips() { return clips_; }
    ClipRef FindClip(std::string_view name) const { return clips_.Find(name); }

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);  // clamped to 0..1

    // What the output turned out to be: Mixer falls back to Silent without a device.
    AudioOutputKind OutputKind() const { return kind_; }
    AudioOutput& Output() { return *output_; }
    RecordingOutput* Recording();  // the sink, when the output records
    int PlayingCount() const;

    // ---- Used by AudioSource ----
    void Play(AudioSource& source);
    void Stop(AudioSource& source, bool ended);
    void Changed(AudioSource& source);
    // A source going away without its OnDestroyed (the world being torn down).
    void Forget(AudioSource& source);

private:
    Voice VoiceOf(const AudioSource& source) const;
    // The input-step hook.
    void Advance();
    // Stops every source and closes the output; the system stays until its world goes.
    void Retire();

    World* world_;
    AudioOutputKind kind_;
    std::unique_ptr<AudioOutput> output_;
    AudioClips clips_;
    float masterVolume_ = 1;
    std::vector<Ref<AudioSource>> playing_;  // in the order they started
    bool retired_ = false;
};

}  // namespace engine
