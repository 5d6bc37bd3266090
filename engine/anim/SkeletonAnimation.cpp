/*
 * Plays named clips on numbered tracks and turns them into one pose for a single sprite.
 * SetAnimation replaces what a track plays and AddAnimation queues behind it; Advance moves the
 * track clocks, starts the queued entries that are due, rebuilds the pose and only then raises the
 * completion notices. Entries hold a clip's name and duration rather than a pointer, so the clips
 * can be changed while they play.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/CallRecording.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// Guards a clip of near-zero duration from completing without end over a long frame.
constexpr int kMaxCompletesPerStep = 64;
}  // namespace

void SkeletonAnimation::OnCreated() { detail::AnimationDriver::Register(this, this); }

void SkeletonAnimation::SetSprite(std::string name) {
    if (name != sprite_) spriteId_ = -1;
    sprite_ = std::move(name);
}

void SkeletonAnimation::EmitQuads(QuadSink& sink) const {
    if (sprite_.empty()) return;
    if (spriteId_ < 0) spriteId_ = Sprites::IdOf(sprite_);
    const Image& image = Sprites::Get(spriteId_).image;
    const GameObject* o = GetGameObject();
    const Vec3 scale = o->LossyScale();
    constexpr float kPixelsPerUnit = SpriteRenderer::kPixelsPerUnit;
    // A 200-pixel-wide image on an object scaled 1.5 under a pose scale of 0.5 comes out 1.5 units
    // wide. Negative scales keep their sign.
    const Vec2 size{static_cast<float>(image.Width()) / kPixelsPerUnit * scale.x * pose_.scale.x,
                    static_cast<float>(image.Height()) / kPixelsPerUnit * scale.y * pose_.scale.y};
    if (size.x == 0 || size.y == 0) return;
    Color tint = color_;
    tint.a *= pose_.alpha;
    sink.CenteredQuad(spriteId_, o->TransformPoint(pose_.offset), size, o->RotationZ() + pose_.rotationZ,
                      Rgba8::From(tint));
}

AnimationClip& SkeletonAnimation::AddClip(std::string name, float duration) {
    // Tells SetAnimation that its tracks' clips may have changed. The returned reference points
    // into clips_, so fill in the clip before adding another, which may move them all.
    ++clipsRevision_;
    for (AnimationClip& c : clips_) {
        if (c.name == name) {
            c = AnimationClip{};
            c.name = std::move(name);
            c.length = duration;
            return c;
        }
    }
    AnimationClip& c = clips_.emplace_back();
    c.name = std::move(name);
    c.length = duration;
    return c;
}

void SkeletonAnimation::ClearClips() {
    // Entries already playing keep their time and still complete, but find no clip to pose from.
    ++clipsRevision_;
    clips_.clear();
}

const AnimationClip* SkeletonAnimation::FindClip(std::string_view name) const {
    for (const AnimationClip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

bool SkeletonAnimation::HasClip(std::string_view name) const { return FindClip(name) != nullptr; }

float SkeletonAnimation::Duration(std::string_view name) const {
    const AnimationClip* c = FindClip(name);
    return c ? c->length : 0;
}

SkeletonClip SkeletonAnimation::Clip(std::string_view name) const {
    const AnimationClip* c = FindClip(name);
    return c ? SkeletonClip{c->name, c->length} : SkeletonClip{};
}

std::shared_ptr<SkeletonAnimation::TrackEntry> SkeletonAnimation::MakeEntry(int track, std::string_view clip,
                                                                            bool loop, float delay) {
    const AnimationClip* c = FindClip(clip);
    if (!c) {
        Log::Warning("Skeleton: no clip '" + std::string(clip) + "'");
        return nullptr;
    }
    auto entry = MakePooled<TrackEntry>();  // a clip restarted by every arriving faller
    entry->track = track;
    entry->clip = c->name;
    entry->loop = loop;
    // Copied now: editing the clip's length later leaves this entry's timing as it was.
    entry->duration = c->length;
    entry->delay = delay;
    if (RecordingAnimationCalls()) history_.push_back({track, c->name, loop, c->length});
    return entry;
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view clip, bool loop) {
    // Restarting a clip that has only just started, untouched and unheard (every faller of a
    // big fall arriving in one frame restarts the same one), would make an entry nobody could
    // tell from the one playing: that one is kept.
    if (auto it = tracks_.find(track); it != tracks_.end()) {
        Track& t = it->second;
        TrackEntry* playing = t.current.get();
        // Time 0 means not stepped yet. An entry with handlers is not reused, since the new play
        // would inherit them.
        if (playing && t.queue.empty() && playing->time == 0 && playing->loop == loop && playing->delay == 0 &&
            playing->timeScale == 1 && playing->clip == clip && !playing->Complete.HasHandlers()) {
            // If the clips changed since, it is kept only while its clip is still there as it was made.
            const AnimationClip* c = t.clipsAt == clipsRevision_ ? nullptr : FindClip(clip);
            if (t.clipsAt == clipsRevision_ || (c && c->length == playing->duration)) {
                // The kept entry still counts as a call, so it is recorded as MakeEntry would.
                if (RecordingAnimationCalls()) history_.push_back({track, playing->clip, loop, playing->duration});
                t.clipsAt = clipsRevision_;
                UpdatePose();  // its clip's keys or its time may have been edited through the handles
                return playing;
            }
        }
    }
    // Made before the track is touched, so an unknown clip leaves the current entry and its queue
    // as they were.
    auto entry = MakeEntry(track, clip, loop, 0);
    if (!entry) return nullptr;
    Track& t = tracks_[track];
    t.queue.clear();
    t.idle = 0;
    t.current = entry;
    t.clipsAt = clipsRevision_;
    // Posed at once, so a draw before the next Advance already shows the new clip.
    UpdatePose();
    return entry.get();
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view clip, bool loop,
                                                               float delay) {
    auto entry = MakeEntry(track, clip, loop, delay);
    if (!entry) return nullptr;
    // Even on an empty track the entry waits in the queue until Advance starts it.
    tracks_[track].queue.push_back(entry);
    return entry.get();
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::Current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.current.get();
}

void SkeletonAnimation::ClearTrack(int track) {
    tracks_.erase(track);
    UpdatePose();
}

void SkeletonAnimation::ClearTracks() {
    tracks_.clear();
    UpdatePose();
}

void SkeletonAnimation::Advance(float dt) {
    const float step = dt * timeScale_;
    // Notices wait until every track has moved, so a handler may set or clear any track.
    std::vector<std::shared_ptr<TrackEntry>> completed;
    for (auto& [index, track] : tracks_) {
        if (track.current) {
            TrackEntry& e = *track.current;
            const float before = e.time;
            e.time += step * e.timeScale;
            // Kept apart because the loop branch divides by the duration.
            if (e.duration <= 0) {
                if (before == 0 && step > 0) completed.push_back(track.current);
            } else if (e.loop) {
                // Time is not wrapped, so counting whole durations finds each end passed: with
                // duration 1, a step from 0.9 to 3.2 gives 3.
                const int crossed = static_cast<int>(std::floor(e.time / e.duration)) -
                                    static_cast<int>(std::floor(before / e.duration));
                for (int i = 0; i < std::min(crossed, kMaxCompletesPerStep); ++i) completed.push_back(track.current);
            } else if (before < e.duration && e.time >= e.duration) {
                completed.push_back(track.current);
            }
        } else if (!track.queue.empty()) {
            track.idle += step;
        }
        // Start queued entries whose time has come, carrying the overshoot into them.
        while (!track.queue.empty()) {
            const std::shared_ptr<TrackEntry>& next = track.queue.front();
            // With 1.5 seconds played of a 1-second clip and a delay of 0.25, due is 1.25 and the
            // next entry starts at 0.25.
            const float elapsed = track.current ? track.current->time : track.idle;
            const float due = (track.current ? track.current->duration : 0) + next->delay;
            if (elapsed < due) break;
            next->time = elapsed - due;
            // `next` refers to the queue's front, so it must be copied before the erase.
            track.current = next;
            track.queue.erase(track.queue.begin());
            track.idle = 0;
        }
    }
    UpdatePose();
    // The list shares ownership, so an entry stays alive here even if a handler replaces or clears
    // it. A loop crossed three times is listed, and raised, three times.
    for (const auto& entry : completed) {
        entry->Complete.Raise();
        Complete.Raise(*entry);
    }
}

void SkeletonAnimation::UpdatePose() {
    // Rebuilt from defaults, so a property no clip drives falls back. Tracks run in ascending
    // number, and a higher one overwrites what a lower one set; nothing is blended.
    pose_ = Pose{};
    for (const auto& [index, track] : tracks_) {
        if (!track.current) continue;
        const AnimationClip* clip = FindClip(track.current->clip);
        if (!clip) continue;
        // Pairs the clip's current length with the entry's loop flag, which may differ from the
        // clip's own, without copying its keys.
        AnimationClip timing = {};
        timing.length = clip->length;
        timing.loop = track.current->loop;
        const float t = timing.WrappedTime(track.current->time);
        for (const AnimationTrack& k : clip->tracks) {
            if (!k.path.empty()) continue;
            const Vec3 v = k.Sample(t);
            switch (k.property) {
            case AnimatedProperty::LocalPosition: pose_.offset = v; break;
            case AnimatedProperty::LocalScale: pose_.scale = v; break;
            case AnimatedProperty::RotationZ: pose_.rotationZ = v.x; break;
            case AnimatedProperty::GroupAlpha:
            case AnimatedProperty::GraphicAlpha: pose_.alpha = v.x; break;
            }
        }
    }
}

}  // namespace engine
