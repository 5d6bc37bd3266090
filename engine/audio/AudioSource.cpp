/*
 * Holds one source's settings and leaves the playing to the audio system. Play goes to the current
 * world's system, which records itself in the source; later changes, stops and the destructor go
 * through that weak link, so they reach no system once it is gone. Setters return early on an
 * equal value, so the output hears of real changes only.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

const LogArea kLog("Audio: ");

// Starts at 1, since the mixer output takes a source of 0 for a free channel.
uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

AudioSource::AudioSource() : serial_(NextSerial()) {}

AudioSource::~AudioSource() {
    if (auto system = system_.lock()) system->Forget(*this);
}

void AudioSource::SetClip(ClipRef clip) {
    if (clip == clip_) return;
    // Before clip_ changes, so the stop the output hears still carries the clip that was playing.
    Stop();
    clip_ = std::move(clip);
}

bool AudioSource::SetClip(std::string_view name) {
    AudioSystem* audio = AudioSystem::Current();
    ClipRef clip = audio ? audio->FindClip(name) : nullptr;
    if (!clip) kLog.Warning("there is no clip " + std::string(name) + " for " + Name());
    const bool found = clip != nullptr;
    SetClip(std::move(clip));
    return found;
}

void AudioSource::SetVolume(float volume) {
    volume = ClampVolume(volume);
    if (volume == volume_) return;
    volume_ = volume;
    if (auto system = system_.lock()) system->Changed(*this);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (auto system = system_.lock()) system->Changed(*this);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (auto system = system_.lock()) system->Changed(*this);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        kLog.Warning("the sound on " + Name() + " cannot play while it is inactive");
        return;
    }
    // A clip still being made passes with its samples unread; the system then queues the source.
    if (!clip_ || (clip_->IsReady() && clip_->Frames() == 0)) {
        kLog.Warning("the sound on " + Name() + " has no clip to play");
        return;
    }
    if (AudioSystem* audio = AudioSystem::Current()) audio->Play(*this);
}

void AudioSource::Stop() {
    // Also takes a source that is still waiting for its clip off the queue.
    if (auto system = system_.lock()) system->Stop(*this, false);
    playing_ = false;
    time_ = 0;
}

void AudioSource::OnActivated() {
    if (playOnActivation_ && clip_) Play();
}

void AudioSource::OnDeactivated() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

}  // namespace engine
