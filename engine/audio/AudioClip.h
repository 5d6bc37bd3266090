#pragma once
// `engine::AudioClip`: a named sound held in memory in the one format every back end plays
// (16-bit stereo at 44.1 kHz), and `AudioClips`, the registry of clips by name.
//
// A clip can be handed out before its samples are made (on a worker thread): until IsReady(),
// only its name may be read. Once ready it never changes.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A readiness flag that copies as its value: clips are built, copied and moved before they are
// shared, and only a shared one waits for its samples.
class ClipReadiness {
public:
    ClipReadiness() = default;
    ClipReadiness(const ClipReadiness& other) : ready_(other.IsSet()) {}
    ClipReadiness& operator=(const ClipReadiness& other) {
        ready_.store(other.IsSet(), std::memory_order_release);
        return *this;
    }
    bool IsSet() const { return ready_.load(std::memory_order_acquire); }
    // Everything written before Set() is seen by a thread that then reads IsSet() as true.
    void Set(bool ready) { ready_.store(ready, std::memory_order_release); }

private:
    std::atomic<bool> ready_{true};
};

struct AudioClip {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    enum class Origin { Synthesised, File };

    std::string name;
    std::vector<int16_t> samples;  // interleaved left, right
    Origin origin = Origin::Synthesised;
    std::string file;  // the resource it was read from, for Origin::File
    ClipReadiness readiness;  // unset while its samples are still being made

    bool IsReady() const { return readiness.IsSet(); }
    int64_t Frames() const { return static_cast<int64_t>(samples.size()) / kChannels; }
    double Length() const { return static_cast<double>(Frames()) / kRate; }
    // FNV-1a over the samples: tells two clips apart without comparing them whole.
    uint64_t SampleHash() const;
};

using ClipRef = std::shared_ptr<const AudioClip>;

// Clips by exact (case-sensitive) name. Adding a name that exists replaces it; a source already
// playing the old clip keeps it until it stops.
class AudioClips {
public:
    void Add(ClipRef clip);
    ClipRef Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;  // sorted
    size_t Count() const { return clips_.size(); }

private:
    std::map<std::string, ClipRef, std::less<>> clips_;
};

}  // namespace engine
