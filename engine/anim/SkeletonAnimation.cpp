#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Log.h"

namespace engine {

void SkeletonAnimation::AddClip(std::string name, float duration) {
    for (SkeletonClip& c : clips_) {
        if (c.name == name) {
            c.duration = duration;
            return;
        }
    }
    clips_.push_back({std::move(name), duration});
}

void SkeletonAnimation::ClearClips() { clips_.clear(); }

bool SkeletonAnimation::HasClip(std::string_view name) const {
    for (const SkeletonClip& c : clips_)
        if (c.name == name) return true;
    return false;
}

float SkeletonAnimation::Duration(std::string_view name) const { return Clip(name).duration; }

SkeletonClip SkeletonAnimation::Clip(std::string_view name) const {
    for (const SkeletonClip& c : clips_)
        if (c.name == name) return c;
    return {};
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view clip, bool loop) {
    if (!HasClip(clip)) {
        Log::Warning("Skeleton: no clip '" + std::string(clip) + "'");
        return nullptr;
    }
    TrackEntry entry{track, std::string(clip), loop, Duration(clip)};
    history_.push_back(entry);
    return &(tracks_[track] = std::move(entry));
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::Current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : &it->second;
}

void SkeletonAnimation::ClearTrack(int track) { tracks_.erase(track); }

void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

}  // namespace engine
