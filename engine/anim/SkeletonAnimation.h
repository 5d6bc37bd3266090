#pragma once
// The skeletal-animation stand-in: named clips with known durations, played on numbered tracks.
// Headless for now: it keeps the entry current on each track and records every clip it is
// told to set, for the tests and the drawing back ends to read.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A reference to one clip of a skeleton, as templates hold it.
struct SkeletonClip {
    std::string name;
    float duration = 0;  // seconds
    bool IsEmpty() const { return name.empty(); }
};

class SkeletonAnimation : public Component {
public:
    struct TrackEntry {
        int track = 0;
        std::string clip;
        bool loop = false;
        float duration = 0;
    };

    // The skeleton's data. A skeleton with no clips is not valid.
    void AddClip(std::string name, float duration);
    void ClearClips();
    bool IsValid() const { return !clips_.empty(); }
    bool HasClip(std::string_view name) const;
    // 0 for an unknown clip.
    float Duration(std::string_view name) const;
    SkeletonClip Clip(std::string_view name) const;

    // Replaces what the track plays. An unknown clip is logged and plays nothing (null).
    const TrackEntry* SetAnimation(int track, std::string_view clip, bool loop);
    const TrackEntry* SetAnimation(int track, const SkeletonClip& clip, bool loop) {
        return SetAnimation(track, clip.name, loop);
    }
    const TrackEntry* Current(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    // Every SetAnimation that played something, in call order.
    const std::vector<TrackEntry>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

private:
    std::vector<SkeletonClip> clips_;
    std::map<int, TrackEntry> tracks_;
    std::vector<TrackEntry> history_;
};

}  // namespace engine
