#pragma once
// A small state machine of clip states driven by parameters. Each state plays a keyframed clip
// (tracks on scale, position, z-rotation and alpha; timed events) from its start; transitions
// are instant, from one state or from any state, on conditions or at the clip's end. Triggers
// stay set until a transition consumes them or they are reset. Every call it is told is also
// recorded, for tests to read.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/detail/AnimationDriver.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;  // If on a trigger or bool: set; IfNot: clear
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool atEnd = false;  // also waits for the end of the clip (each loop's end when looping)
    bool toSelf = false;  // from any state: may re-enter the state it is in
};

class Animator : public Component, private detail::Animated {
public:
    using State = AnimationClip;  // a state's name is its clip's name
    struct Call {
        std::string what;  // "SetTrigger", "ResetTrigger", "SetBool", "SetInteger", "SetFloat", "Play"
        std::string name;
        float value = 0;
    };

    // Controller data. The first state added is the default one unless another is named. The
    // returned state stays valid as more are added. Fill a state in before the animator plays it:
    // an animator resting in a state with nothing to play (no tracks, no events, no transitions)
    // is not stepped, and looks at the state again only once something is played, a transition
    // is added or it is activated. Its time is then caught up in one sum, which can differ by the
    // rounding of a float summed frame by frame (after 100 s of rest, by some milliseconds).
    State& AddState(std::string name, float length, bool loop = false);
    void SetDefaultState(std::string_view name);
    const std::string& DefaultStateName() const;
    void AddParameter(std::string name, AnimatorParameterType type);
    AnimatorTransition& AddTransition(AnimatorTransition transition);
    // The common shapes: on a trigger, and at the end of the clip.
    AnimatorTransition& AddTriggerTransition(std::string from, std::string to, std::string trigger);
    AnimatorTransition& AddEndTransition(std::string from, std::string to);

    bool HasParameter(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    // By name or by AnimatorHash(name). A parameter the controller lacks is recorded, with a warning.
    void SetTrigger(std::string_view name);
    void SetTrigger(uint32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(uint32_t hash);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Enters the state at time 0; an unknown name is logged and ignored.
    void Play(std::string_view state);
    const std::string& CurrentStateName() const;
    float CurrentStateLength() const;
    // Time in the state over its length; past 1 once a clip has ended (or looped).
    float CurrentStateNormalizedTime() const;
    const std::deque<State>& States() const { return states_; }
    const State* FindState(std::string_view name) const;

    // Kept only while animation calls are recorded (see CallRecording.h).
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

protected:
    void OnCreated() override;
    // Every activation (enabling included) starts again at the default state.
    void OnActivated() override;
    void OnDeactivated() override;

private:
    struct Parameter {
        std::string name;
        uint32_t hash;
        AnimatorParameterType type;
        float value = 0;  // triggers and bools hold 0 or 1
    };
    Parameter* Find(std::string_view name, AnimatorParameterType type);
    const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
    Parameter* Find(uint32_t hash, AnimatorParameterType type);
    const Parameter* FindAny(std::string_view name) const;
    void Record(const char* what, std::string_view name, float value = 0);
    void SetParameter(const char* what, std::string_view name, AnimatorParameterType type, float value);
    int IndexOf(std::string_view state) const;
    void Enter(int state);
    bool Holds(const AnimatorCondition& c) const;
    // Takes the first transition that can fire; `clipEnded` lets end-of-clip ones through.
    bool TryTransition(bool clipEnded);
    void Advance(float dt) override;
    // Back from a rest: the time it missed is added.
    void CatchUp();

    std::deque<State> states_;
    std::vector<Parameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int default_ = -1;
    int current_ = -1;
    float time_ = 0;
    bool fresh_ = true;  // entered and not yet advanced: events at time 0 are still due
    unsigned entered_ = 0;  // counts entries, so an event handler's Play is noticed
    std::vector<Call> calls_;
};

}  // namespace engine
