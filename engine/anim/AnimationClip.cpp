/*
 * Turns a clip time into a pose and into event calls. Apply wraps or clamps the time, samples each
 * track and writes the value to the object the track's path names, while RaiseEvents works on the
 * unwrapped time, so that it can tell one loop from the next. The clip keeps no clock: the caller
 * passes the times in and must hand over adjoining ranges if each event is to come once. Events
 * reach the object's components through SendAnimationEvent.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Puts each number in x, which is where Apply reads rotation and alpha from.
std::vector<Keyframe> FloatKeys(const std::vector<std::pair<float, float>>& keys) {
    std::vector<Keyframe> out;
    out.reserve(keys.size());
    for (auto [time, value] : keys) out.push_back({time, Vec3(value, 0, 0)});
    return out;
}

AnimationTrack MakeTrack(AnimatedProperty property, std::vector<Keyframe> keys, std::string path) {
    // Sample searches by time and needs sorted keys. The sort is stable, so two keys at one time
    // between others make a step: the first ends the ramp before it, the second begins the one
    // after.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return {std::move(path), property, std::move(keys)};
}

// Guards a clip of near-zero length from looping without end over a long frame.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

Vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time. The two returns above ensure that it exists and has
    // a key before it. With keys 0 at time 0 and 10 at time 2, time 0.5 gives f = 0.25 and the
    // value 2.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

AnimationTrack AnimationTrack::Scale(std::vector<Keyframe> keys, std::string path) {
    return MakeTrack(AnimatedProperty::LocalScale, std::move(keys), std::move(path));
}
AnimationTrack AnimationTrack::Position(std::vector<Keyframe> keys, std::string path) {
    return MakeTrack(AnimatedProperty::LocalPosition, std::move(keys), std::move(path));
}
AnimationTrack AnimationTrack::RotationZ(std::vector<std::pair<float, float>> keys, std::string path) {
    return MakeTrack(AnimatedProperty::RotationZ, FloatKeys(keys), std::move(path));
}
AnimationTrack AnimationTrack::GroupAlpha(std::vector<std::pair<float, float>> keys, std::string path) {
    return MakeTrack(AnimatedProperty::GroupAlpha, FloatKeys(keys), std::move(path));
}
AnimationTrack AnimationTrack::GraphicAlpha(std::vector<std::pair<float, float>> keys, std::string path) {
    return MakeTrack(AnimatedProperty::GraphicAlpha, FloatKeys(keys), std::move(path));
}

AnimationClip& AnimationClip::Track(AnimationTrack track) {
    tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string handler, std::string text, float number) {
    events.push_back({time, std::move(handler), std::move(text), number});
    // Sorted again on each addition, and stably, so events that share a time are raised in the
    // order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

float AnimationClip::WrappedTime(float time) const {
    // Also keeps fmod from dividing by zero. For a length of 2, time 5 becomes 1 when looping and
    // 2 when not; a looping clip at exactly 2 is back at 0.
    if (length <= 0) return 0;
    if (loop) return std::fmod(std::max(time, 0.0f), length);
    return std::clamp(time, 0.0f, length);
}

void AnimationClip::Apply(GameObject* root, float time) const {
    if (!root || tracks.empty()) return;
    const float t = WrappedTime(time);
    for (const AnimationTrack& track : tracks) {
        GameObject* target = track.path.empty() ? root : root->Find(track.path);
        if (!target) continue;
        const Vec3 v = track.Sample(t);
        switch (track.property) {
        case AnimatedProperty::LocalScale: target->SetLocalScale(v); break;
        case AnimatedProperty::LocalPosition: target->SetLocalPosition(v); break;
        case AnimatedProperty::RotationZ: target->SetLocalRotationZ(v.x); break;
        case AnimatedProperty::GroupAlpha:
        case AnimatedProperty::GraphicAlpha: {
            const auto kind = track.property == AnimatedProperty::GroupAlpha ? AlphaTarget::Kind::Group
                                                                             : AlphaTarget::Kind::Graphic;
            // Sets every component of the matching kind on the target itself; its children are not
            // visited here.
            for (const auto& c : target->Components())
                if (auto* alpha = dynamic_cast<AlphaTarget*>(c.get()); alpha && alpha->AlphaKind() == kind)
                    alpha->SetAlpha(v.x);
            break;
        }
        }
    }
}

void AnimationClip::RaiseEvents(GameObject* root, float from, float to) const {
    if (!root || events.empty() || to <= from) return;
    if (!loop || length <= 0) {
        for (const AnimationEvent& e : events)
            if (e.time > from && e.time <= to) SendAnimationEvent(root, e);
        return;
    }
    // Each event is tried once per cycle touched, at its unwrapped time. With length 2, an event
    // at 0.5 and a step from 1.9 to 4.6, cycles 0 to 2 give 0.5, 2.5 and 4.5, and the last two are
    // raised. Only the cycle number clamps a negative from; the test below uses it as it is, so an
    // event at time 0 passes.
    const int first = static_cast<int>(std::floor(std::max(from, 0.0f) / length));
    const int last = std::min(static_cast<int>(std::floor(to / length)), first + kMaxLoopsPerStep);
    for (int cycle = first; cycle <= last; ++cycle) {
        for (const AnimationEvent& e : events) {
            const float at = static_cast<float>(cycle) * length + e.time;
            if (at > from && at <= to) SendAnimationEvent(root, e);
        }
    }
}

void SendAnimationEvent(GameObject* object, const AnimationEvent& event) {
    bool handled = false;
    // A receiver may add components; walk what was there when the event came.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object->Components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        // An earlier receiver may have destroyed this one during the same event.
        if (!c || c->IsDestroyed()) continue;
        // The call stands before the ||, so later receivers are still offered an event that is
        // already handled.
        handled = dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(event) || handled;
    }
    if (handled) return;
    if (Log::FirstTime("animation handler:" + event.handler))
        Log::Warning("Animation: no handler '" + event.handler + "' on '" + object->Name() + "'");
}

uint32_t AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended, which would change
    // the hash where char is signed. The multiplication wraps at 32 bits by design of the hash.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace engine
