#include "engine/anim/Animator.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
const std::string& NoState() {
    static const std::string none;
    return none;
}
}  // namespace

void Animator::AddState(std::string name, float length, bool loop) {
    states_.push_back({std::move(name), length, loop});
    if (current_ < 0) current_ = 0;
}

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
    if (HasParameter(name)) return;
    parameters_.push_back({std::move(name), type, 0});
}

bool Animator::HasParameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return true;
    return false;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const { return Find(name, type); }

Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
    for (Parameter& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    for (const Parameter& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    return nullptr;
}

void Animator::Record(const char* what, std::string_view name, float value) {
    calls_.push_back({what, std::string(name), value});
}

// A parameter the controller lacks is still recorded, with a warning.
void Animator::SetTrigger(std::string_view name) {
    Record("SetTrigger", name);
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) p->value = 1;
    else Log::Warning("Animator: no trigger '" + std::string(name) + "'");
}

void Animator::ResetTrigger(std::string_view name) {
    Record("ResetTrigger", name);
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) p->value = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Trigger);
    return p && p->value != 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Record("SetBool", name, value ? 1.0f : 0.0f);
    if (Parameter* p = Find(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
    else Log::Warning("Animator: no bool '" + std::string(name) + "'");
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Bool);
    return p && p->value != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    Record("SetInteger", name, static_cast<float>(value));
    if (Parameter* p = Find(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
    else Log::Warning("Animator: no int '" + std::string(name) + "'");
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Int);
    return p ? static_cast<int>(p->value) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    Record("SetFloat", name, value);
    if (Parameter* p = Find(name, AnimatorParameterType::Float)) p->value = value;
    else Log::Warning("Animator: no float '" + std::string(name) + "'");
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Float);
    return p ? p->value : 0;
}

void Animator::Play(std::string_view state) {
    Record("Play", state);
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == state) {
            current_ = static_cast<int>(i);
            return;
        }
    }
    Log::Warning("Animator: no state '" + std::string(state) + "'");
}

const std::string& Animator::CurrentStateName() const {
    return current_ < 0 ? NoState() : states_[static_cast<size_t>(current_)].name;
}

float Animator::CurrentStateLength() const {
    return current_ < 0 ? 0 : states_[static_cast<size_t>(current_)].length;
}

const Animator::State* Animator::FindState(std::string_view name) const {
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::OnActivated() {
    current_ = states_.empty() ? -1 : 0;
}

}  // namespace engine
