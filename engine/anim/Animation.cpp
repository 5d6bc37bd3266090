/*
 * Plays one named clip at a time on the component's object. Play picks an index into clips_ and
 * resets the clock; Advance then moves the clock on, raises the events it passed and writes the
 * pose. playing_ is -1 while nothing plays, whereas last_ keeps the latest clip so that its name
 * can still be asked for.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Animation::OnCreated() { detail::AnimationDriver::Register(this, this); }

void Animation::OnActivated() {
    if (!playOnActivation_.empty()) Play(playOnActivation_);
}

AnimationClip& Animation::AddClip(std::string name, float length, bool loop) {
    // Filling the slot of an existing name keeps the indices in playing_ and last_ right.
    const int i = IndexOf(name);
    AnimationClip& clip = i >= 0 ? clips_[static_cast<size_t>(i)] : clips_.emplace_back();
    clip = AnimationClip{};
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    return clip;
}

int Animation::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &clips_[static_cast<size_t>(i)];
}

float Animation::ClipLength(std::string_view name) const {
    const AnimationClip* clip = GetClip(name);
    return clip ? clip->length : 0;
}

bool Animation::Play(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0) {
        Log::Warning("Animation: no clip '" + std::string(name) + "' on '" + GetGameObject()->Name() + "'");
        return false;
    }
    playing_ = last_ = i;
    time_ = 0;
    fresh_ = true;
    return true;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

const std::string& Animation::CurrentClipName() const {
    static const std::string none;
    return last_ < 0 ? none : clips_[static_cast<size_t>(last_)].name;
}

void Animation::Advance(float dt) {
    if (playing_ < 0) return;
    const int playing = playing_;
    const AnimationClip& clip = clips_[static_cast<size_t>(playing)];
    // Events are taken from (from, time_], so -1 lets those at time 0 through on the first step.
    const float from = fresh_ ? -1.0f : time_;
    time_ += dt;
    // Cleared before the handlers run: if one plays the same clip again, playing_ is unchanged and
    // only fresh_, set once more, tells the check below.
    fresh_ = false;
    clip.RaiseEvents(GetGameObject(), from, time_);
    if (playing_ != playing || fresh_) return;  // a handler played or stopped a clip
    clip.Apply(GetGameObject(), time_);
    // A clip that is not looping holds its last pose and stops.
    if (!clip.loop && time_ >= clip.length) playing_ = -1;
}

}  // namespace engine
