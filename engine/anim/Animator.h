#pragma once
// A small state machine of named states with clip lengths, driven by parameters. Headless for
// now: it holds its states and parameters, keeps triggers set until they are reset, and records
// every call it is told, for the tests and the drawing back ends to read.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

class Animator : public Component {
public:
    struct State {
        std::string name;
        float length = 0;  // seconds of its clip
        bool loop = false;
    };
    struct Call {
        std::string what;  // "SetTrigger", "ResetTrigger", "SetBool", "SetInteger", "SetFloat", "Play"
        std::string name;
        float value = 0;
    };

    // Controller data. The first state added is the default one.
    void AddState(std::string name, float length, bool loop = false);
    void AddParameter(std::string name, AnimatorParameterType type);

    bool HasParameter(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Enters the state at its start; an unknown name is logged and ignored.
    void Play(std::string_view state);
    const std::string& CurrentStateName() const;
    float CurrentStateLength() const;
    const std::vector<State>& States() const { return states_; }
    const State* FindState(std::string_view name) const;

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

protected:
    // Every activation starts again at the default state.
    void OnActivated() override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float value = 0;  // triggers and bools hold 0 or 1
    };
    Parameter* Find(std::string_view name, AnimatorParameterType type);
    const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
    void Record(const char* what, std::string_view name, float value = 0);

    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    int current_ = -1;
    std::vector<Call> calls_;
};

}  // namespace engine
