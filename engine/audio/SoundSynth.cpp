#include "engine/audio/SoundSynth.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/audio/SynthTrack.h"

namespace engine::SoundSynth {

namespace {

struct Entry {
    Voice voice;
    ClipRef made;  // kept once made, until the voice is replaced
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

}  // namespace

void Register(std::string name, Voice voice) { Registry()[std::move(name)] = Entry{std::move(voice), nullptr}; }

bool Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Registry()) names.push_back(name);
    return names;
}

AudioClip Synthesise(std::string_view name) {
    SynthRandom rng(NameHash(name));
    const auto found = Registry().find(name);
    if (found == Registry().end() || !found->second.voice) return PlainTone(name, rng);
    // Filed under its own name whatever the voice called it.
    AudioClip clip = found->second.voice(name, rng);
    clip.name = std::string(name);
    clip.origin = AudioClip::Origin::Synthesised;
    return clip;
}

std::vector<ClipRef> Clips() {
    std::vector<ClipRef> clips;
    for (auto& [name, entry] : Registry()) {
        if (!entry.made) entry.made = std::make_shared<const AudioClip>(Synthesise(name));
        clips.push_back(entry.made);
    }
    return clips;
}

}  // namespace engine::SoundSynth
