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
// Started in the background, the synthesised samples are made on worker threads and the sound
// device opens on one, so nothing of either holds up the first frame:
//   - a source played while its clip is not ready yet waits, not playing, and starts from the
//     clip's beginning at the first input step that finds the clip ready (stopping it, another
//     clip or its object going inactive first means it never plays);
//   - until the device is open the system keeps time as always and the output hears nothing;
//     once it is (looked for at each input step), every source playing then is started on it
//     from its clip's beginning, ending when the system's clock ends it;
//   - with sound files to decode the device opens at start as before, since they decode through it.

#include <cstdint>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;
class MixerOutput;
class RecordingOutput;
class World;

enum class AudioOutputKind {
    Mixer,      // SDL2_mixer; without a sound device, silent (one log line)
    Recording,  // the recording sink, for headless runs
    Silent,
};

enum class AudioStart {
    Now,           // every clip made and the device open when Start returns
    InBackground,  // both on worker threads, as above
};

class AudioSystem : public std::enable_shared_from_this<AudioSystem> {
public:
    // The current world's audio; made on first use with silent output when none was started.
    // Null (with an error line) when there is no world.
    static AudioSystem* Current();
    // Starts the world's audio on an output. One that the world had stops its sources and is
    // replaced.
    static AudioSystem& Start(World& world, AudioOutputKind kind, AudioStart start = AudioStart::Now);

    AudioSystem(World& world, AudioOutputKind kind, AudioStart start = AudioStart::Now);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioClips& Clips() { return clips_; }
    ClipRef FindClip(std::string_view name) const { return clips_.Find(name); }

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);  // clamped to 0..1

    // What the output turned out to be: Mixer falls back to Silent without a device (started in
    // the background, once the attempt to open it has ended).
    AudioOutputKind OutputKind() const { return kind_; }
    // Started in the background: the device is still being opened.
    bool IsOpening() const { return opening_.valid(); }
    // Sources played before their clips were ready, still waiting.
    int WaitingCount() const;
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
    struct Opened {
        std::unique_ptr<MixerOutput> mixer;
        std::string error;
    };

    Voice VoiceOf(const AudioSource& source) const;
    // The device, once the worker opening it is done; every playing source starts on it.
    void TakeOpenedDevice();
    void StartWaiting();
    void StopWaiting(const AudioSource& source);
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
    std::vector<Ref<AudioSource>> waiting_;  // for their clips, in the order played
    std::future<Opened> opening_;
    bool retired_ = false;
};

}  // namespace engine
