#pragma once
// The game's tappable control: takes a primary click, plays its press animation and reports the
// click a tenth of a second later. Presses are guarded twice: the same button refuses a second
// press for half a second, and every button refuses presses for half a second after any press.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class RectTransform;
}

namespace Vorrendal {

class AnimatedButton : public engine::Component, public engine::ui::PointerHandler {
public:
    using ButtonClickedEvent = engine::Notice<>;

    // How long a press blocks every button, and this button.
    static constexpr float kGlobalGuardSeconds = 0.5f;
    static constexpr float kSelfGuardSeconds = 0.5f;
    // The press animation gets this long before onClick is raised.
    static constexpr float kClickDelaySeconds = 0.1f;
    static constexpr float kBreathHalfSeconds = 1.0f;
    static constexpr float kPlayBreathScale = 1.1f;

    // The global guard: set for half a second after any accepted press.
    static bool FirstButtonPressed;
    static const uint32_t Idle;
    static const uint32_t Pressed;

    bool Interactable = true;
    ButtonClickedEvent onClick;
    ButtonClickedEvent onClickPreAnimation;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Vec3 initialRectSize{1, 1, 1};

    bool blockInput() const { return blockInput_; }
    void blockInput(bool value) { blockInput_ = value; }

    // The press rule: primary button only, interactable, neither guard set.
    void OnPointerClick(const engine::ui::PointerEvent& e) override;
    // The press itself, also callable without a click.
    void Press();
    // A slow pulse between the resting scale and `scale` times it; stops once the animator is
    // enabled again (a press does that).
    void BreathAnimate(float scale);
    static void StartSimultaneousButtonTimer();

    bool HasIdle() const { return _hasIdle; }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnStarted() override;
    void OnDeactivated() override;

    // The animator, or nothing after one error line for a button built without it.
    engine::Animator* PressAnimator();

private:
    void SetIdle();
    void Breathe(engine::Vec3 to, engine::Vec3 back);
    static engine::Routine ClearBlockAfter(AnimatedButton* self, float seconds);
    static engine::Routine ClickAfter(AnimatedButton* self, float seconds);

    bool blockInput_ = false;
    bool _hasIdle = false;
    bool missingAnimatorLogged_ = false;
};

}  // namespace Vorrendal
