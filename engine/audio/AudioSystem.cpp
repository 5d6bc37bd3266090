#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerOutput.h"
#include "engine/audio/RecordingOutput.h"
#include "engine/audio/SoundFiles.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

const LogArea kLog("Audio: ");

// Frame times are floats: sixty of 1/60 s may add up a hair short of one second. Less than a
// sample, so no clip is heard ending early.
constexpr double kEndSlack = 1e-5;

std::weak_ptr<AudioSystem>& CurrentSystem() {
    static std::weak_ptr<AudioSystem> system;
    return system;
}

std::unique_ptr<AudioOutput> OpenOutput(AudioOutputKind& kind) {
    switch (kind) {
    case AudioOutputKind::Mixer: {
        std::string error;
        if (auto mixer = MixerOutput::Open(error)) {
            kLog.Info("SDL2_mixer on the " + mixer->DriverName() + " driver, 44100 Hz stereo");
            return mixer;
        }
        kLog.Warning("no sound device (" + error + "); sounds play silently");
        kind = AudioOutputKind::Silent;
        return std::make_unique<SilentOutput>();
    }
    case AudioOutputKind::Recording: return std::make_unique<RecordingOutput>();
    case AudioOutputKind::Silent: break;
    }
    return std::make_unique<SilentOutput>();
}

}  // namespace

AudioSystem* AudioSystem::Current() {
    World* world = World::TryCurrent();
    if (!world) {
        Log::Error("Audio: there is no world to play sounds in");
        return nullptr;
    }
    if (auto system = CurrentSystem().lock(); system && system->world_ == world && !system->retired_)
        return system.get();
    return &Start(*world, AudioOutputKind::Silent);
}

AudioSystem& AudioSystem::Start(World& world, AudioOutputKind kind) {
    // The device is one per process: the old output closes before the new one opens.
    if (auto old = CurrentSystem().lock()) old->Retire();
    auto system = std::make_shared<AudioSystem>(world, kind);
    // The world's hook keeps the system alive; it goes with the world.
    world.AddPhaseHook(FramePhase::Input, [system] { system->Advance(); });
    CurrentSystem() = system;
    return *system;
}

AudioSystem::AudioSystem(World& world, AudioOutputKind kind) : world_(&world), kind_(kind) {
    output_ = OpenOutput(kind_);
    // The same samples for a name in every run, so each is made once per process.
    for (const ClipRef& clip : SoundSynth::Clips()) clips_.Add(clip);
    // After the output: the files decode through its mixer when it has one.
    for (AudioClip& clip : SoundFiles::LoadAll()) clips_.Add(std::make_shared<const AudioClip>(std::move(clip)));
}

AudioSystem::~AudioSystem() { Retire(); }

void AudioSystem::SetMasterVolume(float volume) {
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (volume == masterVolume_) return;
    masterVolume_ = volume;
    for (const Ref<AudioSource>& ref : playing_)
        if (AudioSource* s = ref.Get(); s && s->playing_) output_->Changed(VoiceOf(*s));
}

RecordingOutput* AudioSystem::Recording() { return dynamic_cast<RecordingOutput*>(output_.get()); }

int AudioSystem::PlayingCount() const {
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(), [](const Ref<AudioSource>& ref) {
        const AudioSource* s = ref.Get();
        return s && s->playing_;
    }));
}

Voice AudioSystem::VoiceOf(const AudioSource& source) const {
    Voice v;
    v.source = source.serial_;
    v.sourceName = source.GetGameObject() ? std::string_view(source.Name()) : std::string_view();
    v.clip = source.clip_;
    v.volume = source.volume_;
    v.mute = source.mute_;
    v.loop = source.loop_;
    v.gain = source.mute_ ? 0.0f : source.volume_ * masterVolume_;
    return v;
}

void AudioSystem::Play(AudioSource& source) {
    if (retired_ || !source.clip_) return;
    source.playing_ = true;
    source.time_ = 0;
    source.startFrame_ = world_->FrameCount();
    source.system_ = weak_from_this();
    const Ref<AudioSource> ref(&source);
    if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
    output_->Play(VoiceOf(source));
}

void AudioSystem::Stop(AudioSource& source, bool ended) {
    if (!source.playing_) return;
    source.playing_ = false;
    source.time_ = 0;
    output_->Stop(VoiceOf(source), ended);
}

void AudioSystem::Changed(AudioSource& source) {
    if (source.playing_ && !retired_) output_->Changed(VoiceOf(source));
}

void AudioSystem::Forget(AudioSource& source) {
    Stop(source, false);
    const Ref<AudioSource> ref(&source);
    playing_.erase(std::remove(playing_.begin(), playing_.end(), ref), playing_.end());
}

void AudioSystem::Advance() {
    if (retired_) return;
    const uint64_t frame = world_->FrameCount();
    const double dt = Time::UnscaledDeltaTime();
    for (const Ref<AudioSource>& ref : playing_) {
        AudioSource* s = ref.Get();
        if (!s || !s->playing_ || s->startFrame_ >= frame) continue;
        const double length = s->clip_->Length();
        s->time_ += dt;
        if (s->time_ + kEndSlack < length) continue;
        if (s->loop_) {
            // One wrap event a frame, however short the clip.
            const double wraps = std::floor((s->time_ + kEndSlack) / length);
            s->time_ = std::max(0.0, s->time_ - wraps * length);
            output_->Looped(VoiceOf(*s));
        } else {
            Stop(*s, true);
        }
    }
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [](const Ref<AudioSource>& ref) {
                                      const AudioSource* s = ref.Get();
                                      return !s || !s->playing_;
                                  }),
                   playing_.end());
}

void AudioSystem::Retire() {
    if (retired_) return;
    for (const Ref<AudioSource>& ref : playing_)
        if (AudioSource* s = ref.Get()) Stop(*s, false);
    playing_.clear();
    retired_ = true;
    output_ = std::make_unique<SilentOutput>();
}

}  // namespace engine
