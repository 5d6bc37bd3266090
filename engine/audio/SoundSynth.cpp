#include "engine/audio/SoundSynth.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/audio/SynthTrack.h"

namespace engine::SoundSynth {

namespace {

struct Entry {
    Voice voice;
    ClipRef made;  // kept once made (or being made), until the voice is replaced
};

std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

uint64_t NameHash(std::string_view name) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

AudioClip PlainTone(std::string_view name, SynthRandom& rng) {
    const double length = rng.Between(0.15, 0.4);
    const double f = rng.Between(300, 1200);
    SynthTrack t(length);
    t.Tone(0, length, f, f, SynthWave::Soft, 0.6, 8);
    return t.Finish(name, 0.5);
}

// Made on a thread of its own: the name, a copy of its voice (the registry may change meanwhile)
// and the clip that waits for the samples.
struct Job {
    std::string name;
    Voice voice;
    std::shared_ptr<AudioClip> clip;
};

AudioClip Make(std::string_view name, const Voice& voice) {
    SynthRandom rng(NameHash(name));
    if (!voice) return PlainTone(name, rng);
    // Filed under its own name whatever the voice called it.
    AudioClip clip = voice(name, rng);
    clip.name = std::string(name);
    clip.origin = AudioClip::Origin::Synthesised;
    return clip;
}

// Two threads, so the long music loop does not hold up the short sounds behind it. They start
// with the first job and are joined when the process ends.
class Workers {
public:
    static constexpr int kThreads = 2;

    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void Add(Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            ++unfinished_;
        }
        // Started by the main thread only, as all registry calls are.
        while (threads_.size() < kThreads) threads_.emplace_back([this] { Run(); });
        wake_.notify_one();
    }
    void Await() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return unfinished_ == 0; });
    }

private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            AudioClip made = Make(job.name, job.voice);
            // Only the name and origin were shared so far; the samples are read once it is ready.
            job.clip->samples = std::move(made.samples);
            job.clip->readiness.Set(true);
            {
                std::lock_guard lock(mutex_);
                --unfinished_;
            }
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    int unfinished_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

}  // namespace

void Register(std::string name, Voice voice) { Registry()[std::move(name)] = Entry{std::move(voice), nullptr}; }

bool Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Registry()) names.push_back(name);
    return names;
}

AudioClip Synthesise(std::string_view name) {
    const auto found = Registry().find(name);
    return Make(name, found == Registry().end() ? Voice{} : found->second.voice);
}

std::vector<ClipRef> Clips() {
    std::vector<ClipRef> clips;
    for (auto& [name, entry] : Registry()) {
        if (!entry.made) entry.made = std::make_shared<const AudioClip>(Synthesise(name));
        if (!entry.made->IsReady()) AwaitClips();
        clips.push_back(entry.made);
    }
    return clips;
}

std::vector<ClipRef> ClipsInBackground() {
    std::vector<ClipRef> clips;
    for (auto& [name, entry] : Registry()) {
        if (!entry.made) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = name;
            clip->origin = AudioClip::Origin::Synthesised;
            clip->readiness.Set(false);
            entry.made = clip;
            TheWorkers().Add({name, entry.voice, std::move(clip)});
        }
        clips.push_back(entry.made);
    }
    return clips;
}

void AwaitClips() { TheWorkers().Await(); }

}  // namespace engine::SoundSynth
