/*
 * Steps a state machine whose states are clips. Setters only store parameter values; Advance acts
 * on them, first trying the transitions that need not wait for the clip's end, then moving the
 * clock, raising events, trying again if the clip ended, and writing the pose. Every change of
 * state goes through Enter, which resets the clock and counts the entry, so that code which has
 * just run event handlers can tell whether one of them changed the state. An animator with nothing
 * to do sleeps, and the time it missed is added when it wakes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/CallRecording.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
const std::string& NoState() {
    static const std::string none;
    return none;
}

// Names a hash no parameter has, for the call record.
std::string HashName(uint32_t hash) {
    std::string name(1, '#');
    name.append(std::to_string(hash));
    return name;
}

const char* TypeWord(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    }
    return "parameter";
}
}  // namespace

void Animator::OnCreated() { detail::AnimationDriver::Register(this, this); }

Animator::State& Animator::AddState(std::string name, float length, bool loop) {
    State& state = states_.emplace_back();
    state.name = std::move(name);
    state.length = length;
    state.loop = loop;
    if (default_ < 0) default_ = 0;
    // Only the first state finds current_ unset, so it is entered at once, without waiting for an
    // activation.
    if (current_ < 0) Enter(0);
    return state;
}

void Animator::SetDefaultState(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0) {
        Log::Warning("Animator: no state '" + std::string(name) + "' to start in");
        return;
    }
    // The current state is left alone; the new default takes effect at the next activation.
    default_ = i;
}

const std::string& Animator::DefaultStateName() const {
    return default_ < 0 ? NoState() : states_[static_cast<size_t>(default_)].name;
}

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
    // A name is kept once, with the type it was first given, so lookups by name alone and by name
    // and type cannot meet two different parameters.
    if (HasParameter(name)) return;
    const uint32_t hash = AnimatorHash(name);
    parameters_.push_back({std::move(name), hash, type, 0});
}

AnimatorTransition& Animator::AddTransition(AnimatorTransition transition) {
    CatchUp();  // a resting animator has a transition to watch for now
    // The list is a vector, so the returned reference holds only until another transition is
    // added, unlike that of a state.
    return transitions_.emplace_back(std::move(transition));
}

AnimatorTransition& Animator::AddTriggerTransition(std::string from, std::string to, std::string trigger) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions.push_back({std::move(trigger), AnimatorCondition::Mode::If, 0});
    return AddTransition(std::move(t));
}

AnimatorTransition& Animator::AddEndTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.atEnd = true;
    return AddTransition(std::move(t));
}

bool Animator::HasParameter(std::string_view name) const { return FindAny(name) != nullptr; }

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const { return Find(name, type); }

Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
    for (Parameter& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    return const_cast<Animator*>(this)->Find(name, type);
}

Animator::Parameter* Animator::Find(uint32_t hash, AnimatorParameterType type) {
    for (Parameter& p : parameters_)
        if (p.hash == hash && p.type == type) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindAny(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::Record(const char* what, std::string_view name, float value) {
    // The name is copied, as the view may point to a temporary string such as the one HashName
    // returns.
    if (RecordingAnimationCalls()) calls_.push_back({what, std::string(name), value});
}

void Animator::SetParameter(const char* what, std::string_view name, AnimatorParameterType type, float value) {
    // Recorded before the lookup, so a call for a parameter that does not exist is in the record
    // too.
    Record(what, name, value);
    // The type must match as well as the name: SetBool does not touch an int parameter. Resetting
    // a trigger that does not exist is the one miss that gives no warning.
    if (Parameter* p = Find(name, type)) p->value = value;
    else if (type != AnimatorParameterType::Trigger || value != 0)
        Log::Warning("Animator: no " + std::string(TypeWord(type)) + " '" + std::string(name) + "'");
}

void Animator::SetTrigger(std::string_view name) { SetParameter("SetTrigger", name, AnimatorParameterType::Trigger, 1); }

void Animator::ResetTrigger(std::string_view name) {
    SetParameter("ResetTrigger", name, AnimatorParameterType::Trigger, 0);
}

void Animator::SetTrigger(uint32_t hash) {
    // Going through the name makes the record read the same whether the caller used a hash or a
    // name.
    if (Parameter* p = Find(hash, AnimatorParameterType::Trigger)) return SetTrigger(p->name);
    Record("SetTrigger", HashName(hash), 1);
    Log::Warning("Animator: no trigger with hash " + std::to_string(hash));
}

void Animator::ResetTrigger(uint32_t hash) {
    if (Parameter* p = Find(hash, AnimatorParameterType::Trigger)) return ResetTrigger(p->name);
    Record("ResetTrigger", HashName(hash));
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Trigger);
    return p && p->value != 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetParameter("SetBool", name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Bool);
    return p && p->value != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    // All parameters share one float field, which holds whole numbers exactly up to 16777216
    // either side of zero.
    SetParameter("SetInteger", name, AnimatorParameterType::Int, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Int);
    return p ? static_cast<int>(p->value) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    SetParameter("SetFloat", name, AnimatorParameterType::Float, value);
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Float);
    return p ? p->value : 0;
}

int Animator::IndexOf(std::string_view state) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(int state) {
    // The missed time that Wake returns is dropped, since the clock restarts at 0; CatchUp is the
    // one that adds it.
    Wake();
    current_ = state;
    time_ = 0;
    fresh_ = true;
    ++entered_;
}

void Animator::Play(std::string_view state) {
    Record("Play", state);
    const int i = IndexOf(state);
    if (i < 0) {
        Log::Warning("Animator: no state '" + std::string(state) + "'");
        return;
    }
    Enter(i);
}

const std::string& Animator::CurrentStateName() const {
    return current_ < 0 ? NoState() : states_[static_cast<size_t>(current_)].name;
}

float Animator::CurrentStateLength() const {
    return current_ < 0 ? 0 : states_[static_cast<size_t>(current_)].length;
}

float Animator::CurrentStateNormalizedTime() const {
    const float length = CurrentStateLength();
    // Counts the rest so far without ending it. Time 3 in a state of length 2 gives 1.5.
    return length > 0 ? (time_ + static_cast<float>(Slept())) / length : 0;
}

const Animator::State* Animator::FindState(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &states_[static_cast<size_t>(i)];
}

void Animator::OnActivated() {
    // Goes through Enter even if the default is already current, so its clip starts over.
    // Parameter values are not reset.
    if (default_ >= 0) Enter(default_);
    else current_ = -1;
}

void Animator::OnDeactivated() { CatchUp(); }

void Animator::CatchUp() { time_ += static_cast<float>(Wake()); }

bool Animator::Holds(const AnimatorCondition& c) const {
    const Parameter* p = FindAny(c.parameter);
    // A condition on an unknown parameter fails in every mode, IfNot and NotEqual included.
    if (!p) return false;
    using Mode = AnimatorCondition::Mode;
    switch (c.mode) {
    case Mode::If: return p->value != 0;
    case Mode::IfNot: return p->value == 0;
    case Mode::Greater: return p->value > c.threshold;
    case Mode::Less: return p->value < c.threshold;
    case Mode::Equals: return p->value == c.threshold;
    case Mode::NotEqual: return p->value != c.threshold;
    }
    return false;
}

bool Animator::TryTransition(bool clipEnded) {
    if (transitions_.empty()) return false;
    const std::string& current = CurrentStateName();
    // Transitions from any state come first, as they can interrupt everything else.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : transitions_) {
            const bool fromAny = t.from.empty();
            // The first pass takes only transitions from any state, the second only those from a
            // named one; within a pass, the order of adding decides.
            if (fromAny != (pass == 0)) continue;
            if (!fromAny && t.from != current) continue;
            if (t.atEnd && !clipEnded) continue;
            // Without this, a transition on a bool that stays true would enter its own target
            // again every frame and hold it at time 0.
            if (fromAny && !t.toSelf && t.to == current) continue;
            bool all = true;
            // With no conditions this stays true, so such a transition fires as soon as the checks
            // above let it.
            for (const AnimatorCondition& c : t.conditions) all = all && Holds(c);
            if (!all) continue;
            const int target = IndexOf(t.to);
            if (target < 0) {
                Log::Warning("Animator: transition to missing state '" + t.to + "'");
                // Skipped before any trigger is cleared, so a later transition on the same trigger
                // can still fire.
                continue;
            }
            // Only the transition that fires uses up its triggers; bools and numbers keep their
            // values, as do triggers it does not name.
            for (const AnimatorCondition& c : t.conditions)
                if (Parameter* p = Find(c.parameter, AnimatorParameterType::Trigger)) p->value = 0;
            Enter(target);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float dt) {
    if (current_ < 0) return;
    GameObject* object = GetGameObject();
    // Entering shows the state's first pose and its events at time 0 in the same frame.
    auto settle = [&] {
        const unsigned entry = entered_;
        const State& state = states_[static_cast<size_t>(current_)];
        state.RaiseEvents(object, -1, 0);
        fresh_ = false;
        if (entry == entered_) state.Apply(object, 0);
    };
    // Tried before the clock moves, so this frame's dt is not counted towards the new state, which
    // is shown at time 0.
    if (TryTransition(false)) return settle();

    const State& state = states_[static_cast<size_t>(current_)];
    const float from = fresh_ ? -1.0f : time_;
    time_ += dt;
    fresh_ = false;
    // Compared by count and not by index, because a handler may play the state that is already
    // current.
    const unsigned entry = entered_;
    state.RaiseEvents(object, from, time_);
    if (entry != entered_) return;  // an event handler played another state; it starts next frame

    bool ended = state.length <= 0;
    // A looping clip ends only in a step that crosses a multiple of its length: with length 2,
    // going from 3.9 to 4.1 takes the quotient's floor from 1 to 2. A clip that does not loop
    // stays ended on every later frame, so an end transition whose conditions fail now can fire
    // later.
    if (!ended && state.loop)
        ended = std::floor(std::max(from, 0.0f) / state.length) < std::floor(time_ / state.length);
    else if (!ended)
        ended = time_ >= state.length;
    // Conditions are looked at afresh, so a parameter set by an event handler in this step counts
    // already. Time past the end is not carried over: with length 1, a step from 0.95 to 1.05
    // starts the next state at 0, not at 0.05.
    if (ended && TryTransition(true)) return settle();
    // time_ is left to run past the length; Apply wraps or clamps it for the pose.
    state.Apply(object, time_);
    // Nothing to move, raise or leave: rest until something is played or changed.
    if (transitions_.empty() && state.tracks.empty() && state.events.empty()) Sleep();
}

}  // namespace engine
