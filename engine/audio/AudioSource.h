#pragma once
// `engine::AudioSource`: a speaker on an object, playing one clip at a time.
//
// Play starts the clip from its beginning, again if it was playing. A muted source goes on playing
// without sound, so its time and its end are those of an audible one. Deactivating the object or
// disabling the component stops it; with play-on-activation it starts again on every activation.
// Changing the clip stops what was playing.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const ClipRef& Clip() const { return clip_; }
    void SetClip(ClipRef clip);
    // From the current audio's clips; false (with a warning, and no clip) when there is none.
    bool SetClip(std::string_view name);

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool PlayOnActivation() const { return playOnActivation_; }
    void SetPlayOnActivation(bool play) { playOnActivation_ = play; }

    // Refused with a warning while inactive or without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip (0 when not playing), in unscaled time.
    double Time() const { return time_; }

    // Stable for the source's life; names its voice on the output.
    uint64_t Serial() const { return serial_; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class AudioSystem;

    uint64_t serial_;
    ClipRef clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnActivation_ = false;

    // Kept by the audio system that plays it.
    bool playing_ = false;
    double time_ = 0;
    uint64_t startFrame_ = 0;
    std::weak_ptr<AudioSystem> system_;
};

}  // namespace engine
