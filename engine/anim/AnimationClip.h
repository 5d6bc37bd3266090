#pragma once
// Keyframed clips shared by the animator, the named-clip player and the skeletal stand-in:
// linear keyframe tracks on an object's transform or alpha, and timed events.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// One timed event of a clip: the named handler is offered to every receiver on the object.
struct AnimationEvent {
    float time = 0;
    std::string handler;  // e.g. "PlaySound"
    std::string text;     // its argument, e.g. the sound's name
    float number = 0;
};

// A component that answers animation events by handler name; true when it handled it.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

enum class AnimatedProperty { LocalScale, LocalPosition, RotationZ, GroupAlpha, GraphicAlpha };

struct Keyframe {
    float time = 0;
    Vec3 value;  // rotation (degrees) and alpha use x
};

// Keys in time order; values between keys are linear, outside them held.
struct AnimationTrack {
    std::string path;  // child path from the animated object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<Keyframe> keys;

    Vec3 Sample(float time) const;

    static AnimationTrack Scale(std::vector<Keyframe> keys, std::string path = {});
    static AnimationTrack Position(std::vector<Keyframe> keys, std::string path = {});
    static AnimationTrack RotationZ(std::vector<std::pair<float, float>> keys, std::string path = {});
    static AnimationTrack GroupAlpha(std::vector<std::pair<float, float>> keys, std::string path = {});
    static AnimationTrack GraphicAlpha(std::vector<std::pair<float, float>> keys, std::string path = {});
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    AnimationClip& Track(AnimationTrack track);
    AnimationClip& Event(float time, std::string handler, std::string text = {}, float number = 0);

    // Writes every track's value at `time` (wrapped when looping, else held at the end) onto
    // `root` and the children the tracks name. Missing children are skipped.
    void Apply(GameObject* root, float time) const;
    // Raises the events in (from, to] of clip time (from < 0 includes time 0), through every
    // loop crossed when looping.
    void RaiseEvents(GameObject* root, float from, float to) const;
    float WrappedTime(float time) const;
};

// Offers an event to the receivers on `object`; logs once per handler name nobody answers.
void SendAnimationEvent(GameObject* object, const AnimationEvent& event);

// A stable 32-bit hash of a parameter or state name (FNV-1a over its bytes).
uint32_t AnimatorHash(std::string_view name);

}  // namespace engine
