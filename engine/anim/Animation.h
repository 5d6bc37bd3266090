#pragma once
// A player of named clips on its object (the same keyframe tracks and events as the animator's
// states), for popups that play "Open" and "Close" style clips by name.

#include <deque>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/detail/AnimationDriver.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Component, private detail::Animated {
public:
    // The returned clip stays valid as more are added; a second clip of a name replaces it.
    AnimationClip& AddClip(std::string name, float length, bool loop = false);
    const AnimationClip* GetClip(std::string_view name) const;
    // 0 for an unknown clip.
    float ClipLength(std::string_view name) const;
    // Played on every activation when set.
    void SetPlayOnActivation(std::string name) { playOnActivation_ = std::move(name); }

    // Starts the clip at time 0, replacing what played; false (and a warning) for an unknown one.
    bool Play(std::string_view name);
    // Leaves the pose where it is.
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // The clip playing, else the one played last; empty when none.
    const std::string& CurrentClipName() const;
    float Time() const { return time_; }

protected:
    void OnCreated() override;
    void OnActivated() override;

private:
    int IndexOf(std::string_view name) const;
    void Advance(float dt) override;

    std::deque<AnimationClip> clips_;
    std::string playOnActivation_;
    int playing_ = -1;
    int last_ = -1;
    float time_ = 0;
    bool fresh_ = false;
};

}  // namespace engine
