/*
 * Hashes a clip's samples and keeps clips in a map by name, where a null clip is ignored and an
 * unknown name finds null.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

uint64_t AudioClip::SampleHash() const {
    uint64_t h = 14695981039346656037ull;
    for (const int16_t s : samples) {
        const auto u = static_cast<uint16_t>(s);
        // The low byte goes in before the high one by value, so the hash does not depend on the
        // machine's byte order.
        h = (h ^ (u & 0xFFu)) * 1099511628211ull;
        h = (h ^ (u >> 8)) * 1099511628211ull;
    }
    return h;
}

void AudioClips::Add(ClipRef clip) {
    if (!clip) return;
    const std::string name = clip->name;
    clips_[name] = std::move(clip);
}

ClipRef AudioClips::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClips::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine
