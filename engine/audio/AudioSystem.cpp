/*
 * Keeps the clock of the playing sources and reports what happens to them to one output. A
 * source's Play puts it on the playing list, or on the waiting list while its clip's samples are
 * still being made. The hook that Start adds to the world's input phase calls Advance, which takes
 * over a device opened in the background, starts waiting sources whose clips are ready, then moves
 * the times on. Starting a system retires the current one, which stays behind with a silent output
 * while its world's hook holds it.
 */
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

// Weak, so this does not keep a system alive past its world.
std::weak_ptr<AudioSystem>& CurrentSystem() {
    static std::weak_ptr<AudioSystem> system;
    return system;
}

// The mixer as opened, or silence with the reason.
std::unique_ptr<AudioOutput> MixerOrSilence(std::unique_ptr<MixerOutput> mixer, const std::string& error,
                                            AudioOutputKind& kind) {
    if (mixer) {
        kLog.Info("SDL2_mixer on the " + mixer->DriverName() + " driver, 44100 Hz stereo");
        return mixer;
    }
    kLog.Warning("no sound device (" + error + "); sounds play silently");
    // Written through to the system's kind_, so OutputKind tells what was really opened.
    kind = AudioOutputKind::Silent;
    return std::make_unique<SilentOutput>();
}

std::unique_ptr<AudioOutput> OpenOutput(AudioOutputKind& kind) {
    switch (kind) {
    case AudioOutputKind::Mixer: {
        std::string error;
        auto mixer = MixerOutput::Open(error);
        return MixerOrSilence(std::move(mixer), error, kind);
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
    // A retired system can still be alive through its world's hook, so being lockable is not
    // enough.
    if (auto system = CurrentSystem().lock(); system && system->world_ == world && !system->retired_)
        return system.get();
    return &Start(*world, AudioOutputKind::Silent);
}

AudioSystem& AudioSystem::Start(World& world, AudioOutputKind kind, AudioStart start) {
    // The device is one per process: the old output closes before the new one opens.
    if (auto old = CurrentSystem().lock()) old->Retire();
    // Must be owned by a shared_ptr: Play gives each source a weak_from_this link.
    auto system = std::make_shared<AudioSystem>(world, kind, start);
    // The world's hook keeps the system alive; it goes with the world.
    world.AddPhaseHook(FramePhase::Input, [system] { system->Advance(); });
    CurrentSystem() = system;
    return *system;
}

AudioSystem::AudioSystem(World& world, AudioOutputKind kind, AudioStart start) : world_(&world), kind_(kind) {
    const bool background = start == AudioStart::InBackground;
    if (background && kind_ == AudioOutputKind::Mixer && !SoundFiles::AnyInFolder()) {
        // Silent until the worker is done; only it touches SDL's audio and the mixer meanwhile.
        output_ = std::make_unique<SilentOutput>();
        // The lambda captures nothing, so the worker shares no member with this system; mixer and
        // error text both come back through the future.
        opening_ = std::async(std::launch::async, [] {
            Opened opened;
            opened.mixer = MixerOutput::OpenOnWorker(opened.error);
            return opened;
        });
    } else {
        output_ = OpenOutput(kind_);
    }
    // The same samples for a name in every run, so each is made once per process.
    for (const ClipRef& clip : background ? SoundSynth::ClipsInBackground() : SoundSynth::Clips()) clips_.Add(clip);
    // After the output: the files decode through its mixer when it has one.
    for (AudioClip& clip : SoundFiles::LoadAll()) clips_.Add(std::make_shared<const AudioClip>(std::move(clip)));
}

AudioSystem::~AudioSystem() { Retire(); }

void AudioSystem::SetMasterVolume(float volume) {
    // NaN would pass through clamp unchanged and then never compare equal, so it becomes 0 first.
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (volume == masterVolume_) return;
    masterVolume_ = volume;
    for (const Ref<AudioSource>& ref : playing_)
        if (AudioSource* s = ref.Get(); s && s->playing_) output_->Changed(VoiceOf(*s));
}

RecordingOutput* AudioSystem::Recording() { return dynamic_cast<RecordingOutput*>(output_.get()); }

int AudioSystem::WaitingCount() const {
    return static_cast<int>(std::count_if(waiting_.begin(), waiting_.end(),
                                          [](const Ref<AudioSource>& ref) { return ref.Get() != nullptr; }));
}

// A stopped source stays listed until the next sweep in Advance, so the list's size would count
// too many.
int AudioSystem::PlayingCount() const {
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(), [](const Ref<AudioSource>& ref) {
        const AudioSource* s = ref.Get();
        return s && s->playing_;
    }));
}

Voice AudioSystem::VoiceOf(const AudioSource& source) const {
    Voice v;
    v.source = source.serial_;
    // The name is read only while the source still has its object; otherwise the view is empty.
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
    if (!source.clip_->IsReady()) {
        source.system_ = weak_from_this();
        const Ref<AudioSource> ref(&source);
        // Playing again while waiting keeps the one entry and its place in the queue.
        if (std::find(waiting_.begin(), waiting_.end(), ref) == waiting_.end()) waiting_.push_back(ref);
        return;
    }
    StopWaiting(source);
    source.playing_ = true;
    source.time_ = 0;
    // Played in frame 10, the source is skipped by any step of frame 10 and first moves in frame
    // 11.
    source.startFrame_ = world_->FrameCount();
    source.system_ = weak_from_this();
    const Ref<AudioSource> ref(&source);
    if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
    output_->Play(VoiceOf(source));
}

void AudioSystem::StopWaiting(const AudioSource& source) {
    const Ref<AudioSource> ref(const_cast<AudioSource*>(&source));
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), ref), waiting_.end());
}

// Leaves the entry in playing_, because Advance and Retire call this while walking that list;
// erasing here would invalidate their iterators. A source that was only waiting leaves the queue
// without the output hearing of it.
void AudioSystem::Stop(AudioSource& source, bool ended) {
    StopWaiting(source);
    if (!source.playing_) return;
    source.playing_ = false;
    source.time_ = 0;
    output_->Stop(VoiceOf(source), ended);
}

// A waiting source needs no call: its settings are read when it starts.
void AudioSystem::Changed(AudioSource& source) {
    if (source.playing_ && !retired_) output_->Changed(VoiceOf(source));
}

void AudioSystem::Forget(AudioSource& source) {
    Stop(source, false);
    const Ref<AudioSource> ref(&source);
    playing_.erase(std::remove(playing_.begin(), playing_.end(), ref), playing_.end());
}

void AudioSystem::TakeOpenedDevice() {
    // A wait of zero only polls, so the frame is not held up. get() then leaves the future
    // invalid, which makes this run once and turns IsOpening false.
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Opened opened = opening_.get();
    output_ = MixerOrSilence(std::move(opened.mixer), opened.error, kind_);
    // time_ is left alone: a source 1.5 s into a 4 s clip is heard from the clip's start and cut
    // off 2.5 s later.
    for (const Ref<AudioSource>& ref : playing_)
        if (AudioSource* s = ref.Get(); s && s->playing_) output_->Play(VoiceOf(*s));
}

// Each waiting source whose clip is ready now plays, unless something stopped it meanwhile.
void AudioSystem::StartWaiting() {
    if (waiting_.empty()) return;
    // Collected first, since StopWaiting and Play both edit waiting_, which must not change under
    // the walk.
    std::vector<Ref<AudioSource>> ready;
    for (const Ref<AudioSource>& ref : waiting_)
        if (AudioSource* s = ref.Get(); s && s->clip_ && s->clip_->IsReady()) ready.push_back(ref);
    for (const Ref<AudioSource>& ref : ready) {
        AudioSource* s = ref.Get();
        StopWaiting(*s);
        // An inactive source has already left the queue, so it is dropped rather than kept for
        // later.
        if (s->IsActiveAndEnabled()) Play(*s);
    }
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [](const Ref<AudioSource>& ref) { return ref.Get() == nullptr; }),
                   waiting_.end());
}

void AudioSystem::Advance() {
    if (retired_) return;
    // Taken before StartWaiting, so sources started there go straight to the new device. They
    // carry this frame's number, so the loop below does not move them yet.
    TakeOpenedDevice();
    StartWaiting();
    const uint64_t frame = world_->FrameCount();
    const double dt = Time::UnscaledDeltaTime();
    for (const Ref<AudioSource>& ref : playing_) {
        AudioSource* s = ref.Get();
        if (!s || !s->playing_ || s->startFrame_ >= frame) continue;
        const double length = s->clip_->Length();
        s->time_ += dt;
        // With a 1 s clip, steps adding up to 0.999995 s count as the end, since the slack brings
        // them past 1.
        if (s->time_ + kEndSlack < length) continue;
        if (s->loop_) {
            // One wrap event a frame, however short the clip.
            const double wraps = std::floor((s->time_ + kEndSlack) / length);
            // At 1.2 s a 0.5 s clip has wrapped twice and goes on from 0.2 s. When only the slack
            // reached the end, the subtraction falls just below zero, and max keeps the time at 0.
            s->time_ = std::max(0.0, s->time_ - wraps * length);
            output_->Looped(VoiceOf(*s));
        } else {
            Stop(*s, true);
        }
    }
    // Stopped and vanished sources go only now, after the walk; the rest keep their order.
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [](const Ref<AudioSource>& ref) {
                                      const AudioSource* s = ref.Get();
                                      return !s || !s->playing_;
                                  }),
                   playing_.end());
}

void AudioSystem::Retire() {
    // Start may retire a system whose destructor calls this again later.
    if (retired_) return;
    // A device still opening is waited for, and closes with what it hands back, before another opens.
    if (opening_.valid()) opening_.get();
    // Stops go to the old output, so they must come before it is replaced below.
    for (const Ref<AudioSource>& ref : playing_)
        if (AudioSource* s = ref.Get()) Stop(*s, false);
    playing_.clear();
    waiting_.clear();
    retired_ = true;
    // Silent rather than null, so Output() still has something to refer to.
    output_ = std::make_unique<SilentOutput>();
}

}  // namespace engine
