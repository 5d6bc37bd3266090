#pragma once
// The skeletal-animation stand-in: named clips with known durations played on numbered tracks.
// Its look is one named sprite that the playing clips move through keyframe tracks (offset,
// scale, z-rotation, alpha) on top of the object's transform, tinted by the skeleton colour, and
// drawn by cameras with the sprites (sorting layer, order in layer, hierarchy). An unknown clip
// plays nothing.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/detail/AnimationDriver.h"
#include "engine/core/Notice.h"
#include "engine/render/Renderer.h"

namespace engine {

// A reference to one clip of a skeleton, as templates hold it.
struct SkeletonClip {
    std::string name;
    float duration = 0;  // seconds
    bool IsEmpty() const { return name.empty(); }
};

class SkeletonAnimation : public Renderer, private detail::Animated {
public:
    struct TrackEntry {
        int track = 0;
        std::string clip;
        bool loop = false;
        float duration = 0;
        float delay = 0;      // a queued entry: seconds after the one before it ends
        float time = 0;       // seconds played
        float timeScale = 1;
        // Raised each time the entry reaches the end of its clip (every loop when looping).
        Notice<> Complete;
    };
    struct Played {
        int track = 0;
        std::string clip;
        bool loop = false;
        float duration = 0;
    };
    // Where the drawn sprite sits relative to its object, from the clips playing.
    struct Pose {
        Vec3 offset;
        Vec3 scale = Vec3::One();
        float rotationZ = 0;
        float alpha = 1;
    };

    // The skeleton's data. A skeleton with no clips is not valid. Clip tracks with an empty
    // path move the drawn sprite; a second clip of a name replaces the first.
    AnimationClip& AddClip(std::string name, float duration);
    void ClearClips();
    bool IsValid() const { return !clips_.empty(); }
    bool HasClip(std::string_view name) const;
    // 0 for an unknown clip.
    float Duration(std::string_view name) const;
    SkeletonClip Clip(std::string_view name) const;

    // Replaces what the track plays, its queue included. An unknown clip is logged and plays
    // nothing (null). The entry lives until it is replaced or cleared.
    TrackEntry* SetAnimation(int track, std::string_view clip, bool loop);
    TrackEntry* SetAnimation(int track, const SkeletonClip& clip, bool loop) {
        return SetAnimation(track, clip.name, loop);
    }
    // Queues a clip to start `delay` seconds after the last one queued on the track has played
    // its duration once (after `delay` when the track is empty).
    TrackEntry* AddAnimation(int track, std::string_view clip, bool loop, float delay = 0);
    TrackEntry* AddAnimation(int track, const SkeletonClip& clip, bool loop, float delay = 0) {
        return AddAnimation(track, clip.name, loop, delay);
    }
    const TrackEntry* Current(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Every entry raises this too, after its own notice.
    Notice<const TrackEntry&> Complete;

    // The look.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string name);
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    const Pose& CurrentPose() const { return pose_; }

    // The sprite at its own size (100 pixels per world unit), centred on the object moved by the
    // pose, its alpha times the pose's.
    void EmitQuads(QuadSink& sink) const override;

    // Every SetAnimation and AddAnimation that played or queued something, in call order.
    // Kept only while animation calls are recorded (see CallRecording.h).
    const std::vector<Played>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

protected:
    void OnCreated() override;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
        float idle = 0;  // seconds with nothing playing and something queued
        unsigned clipsAt = 0;  // the clips' revision when `current` was set
    };
    unsigned clipsRevision_ = 0;  // counts every change to the clips
    const AnimationClip* FindClip(std::string_view name) const;
    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view clip, bool loop, float delay);
    void Advance(float dt) override;
    void UpdatePose();

    std::vector<AnimationClip> clips_;
    std::map<int, Track> tracks_;
    std::vector<Played> history_;
    float timeScale_ = 1;
    std::string sprite_;
    mutable Sprites::Id spriteId_ = -1;  // looked up at first draw
    Color color_ = Color::White();
    Pose pose_;
};

}  // namespace engine
