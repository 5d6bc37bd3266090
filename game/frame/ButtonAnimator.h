#pragma once
// The animator controller every button template uses: resting "Idle" by default, a short "Pressed"
// squeeze that goes back to "Idle" at its end, and both triggers taken from any state.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Vorrendal {

class ButtonAnimator {
public:
    ButtonAnimator() = delete;

    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kPressedState = "Pressed";
    static constexpr const char* kIdleTrigger = "Idle";
    static constexpr const char* kPressedTrigger = "Pressed";
    static constexpr float kPressedSeconds = 0.2f;
    static constexpr float kPressedScale = 0.9f;

    // Fills an animator that has no states yet.
    static void Build(engine::Animator& animator);
    // Adds an animator holding the controller to a button object.
    static engine::Animator* AddTo(engine::GameObject* button);
};

}  // namespace Vorrendal
