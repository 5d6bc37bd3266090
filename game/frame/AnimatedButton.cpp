/*
 * Turns a pointer click into a delayed onClick with a squeeze animation in between. OnPointerClick
 * filters the click and raises two guards, one shared by all buttons and one per button; Press
 * then notifies onClickPreAnimation, triggers the animator and starts the routine that raises
 * onClick. A button labelled "Play" also breathes by scale tweens, with its animator switched off
 * until a press takes the scale back.
 */
#include "game/frame/AnimatedButton.h"

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/Helper.h"

namespace Vorrendal {

// Static, so a press on one button makes every other button ignore clicks until the timer clears
// it.
bool AnimatedButton::FirstButtonPressed = false;
const uint32_t AnimatedButton::Idle = engine::AnimatorHash("Idle");
const uint32_t AnimatedButton::Pressed = engine::AnimatorHash("Pressed");

namespace {
std::string_view Trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(kSpace);
    // Text of nothing but whitespace ends here, since substr would throw on npos. For " Play "
    // first is 1 and the last match 4, giving a length of 4.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}
}  // namespace

void AnimatedButton::OnCreated() {
    animator = GetComponent<engine::Animator>();
    rect = GetComponent<engine::ui::RectTransform>();
    // Holds the local scale, not a size; the breathing starts from it and returns to it.
    initialRectSize = GetGameObject()->LocalScale();
}

void AnimatedButton::OnActivated() {
    // A button hidden during its own press never ran the routine that clears the block.
    blockInput_ = false;
    SetIdle();
}

void AnimatedButton::OnDeactivated() { SetIdle(); }

void AnimatedButton::OnStarted() {
    // Passing true takes in labels on inactive children as well. Only the first match counts, so
    // one breathing loop is started.
    for (engine::ui::Text* label : GetGameObject()->GetComponentsInChildren<engine::ui::Text>(true)) {
        if (Trimmed(label->GetText()) == "Play") {
            BreathAnimate(kPlayBreathScale);
            break;
        }
    }
    engine::Animator* a = animator.Get();
    // SetIdle does nothing without this flag, so the Idle trigger is not set on an animator that
    // lacks the parameter.
    _hasIdle = a && a->HasParameter("Idle");
}

void AnimatedButton::SetIdle() {
    engine::Animator* a = animator.Get();
    if (a && _hasIdle) a->SetTrigger(Idle);
}

// Logs the missing animator once per button, not on every press; Press still goes on to raise
// onClick.
engine::Animator* AnimatedButton::PressAnimator() {
    engine::Animator* a = animator.Get();
    if (!a && !missingAnimatorLogged_) {
        missingAnimatorLogged_ = true;
        std::string line = "AnimatedButton: '";
        line += GetGameObject()->Name();
        line += "' has no animator; it presses without animating";
        engine::Log::Error(line);
    }
    return a;
}

void AnimatedButton::OnPointerClick(const engine::ui::PointerEvent& e) {
    if (!Interactable || e.button != 0 || blockInput_ || FirstButtonPressed) return;
    // Both guards go up before Press, so a click arriving from within a pre-animation handler is
    // already refused.
    StartSimultaneousButtonTimer();
    blockInput_ = true;
    Press();
    // Press may have hidden the button, and then no routine is started; OnActivated lifts the
    // block when it is shown again.
    if (GetGameObject()->ActiveInHierarchy()) StartRoutine(ClearBlockAfter(this, kSelfGuardSeconds));
}

void AnimatedButton::Press() {
    if (!IsActiveAndEnabled()) return;
    onClickPreAnimation.Raise();
    // A handler may have hidden or destroyed the button.
    if (!IsActiveAndEnabled()) return;
    if (engine::Animator* a = PressAnimator()) {
        a->SetEnabled(true);
        // A rest trigger still pending would cut the squeeze short.
        if (_hasIdle) a->ResetTrigger(Idle);
        a->SetTrigger(Pressed);
    }
    // Deactivation stops routines, so a button hidden during this delay does not raise onClick.
    StartRoutine(ClickAfter(this, kClickDelaySeconds));
}

void AnimatedButton::StartSimultaneousButtonTimer() {
    FirstButtonPressed = true;
    // Belongs to no object: the guard clears even when the pressed button is destroyed at once.
    Helper::DOInvokeIn(kGlobalGuardSeconds, [] { FirstButtonPressed = false; });
}

void AnimatedButton::BreathAnimate(float scale) {
    engine::GameObject* object = GetGameObject();
    object->SetLocalScale(initialRectSize);
    const engine::Vec3 target{initialRectSize.x * scale, initialRectSize.y * scale, initialRectSize.z};
    // The animator would otherwise write the scale too and fight the tween. Being disabled is also
    // what keeps Breathe looping.
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    Breathe(target, initialRectSize);
}

// Each finished tween starts the next with the two scales swapped. From a rest scale of 1 and a
// factor of 1.1 it runs 1 to 1.1, then 1.1 to 1, and so on until the animator is enabled.
void AnimatedButton::Breathe(engine::Vec3 to, engine::Vec3 back) {
    engine::Ref<AnimatedButton> self(this);
    // The tween dies with the object; the handle guards against the component going first.
    engine::Tween::Scale(GetGameObject(), to, kBreathHalfSeconds).OnComplete([self, to, back] {
        AnimatedButton* button = self.Get();
        if (!button) return;
        engine::Animator* a = button->animator.Get();
        if (a && a->Enabled()) return;  // pressed: the animator owns the scale again
        button->Breathe(back, to);
    });
}

engine::Routine AnimatedButton::ClearBlockAfter(AnimatedButton* self, float seconds) {
    co_await engine::Seconds(seconds);
    self->blockInput_ = false;
}

engine::Routine AnimatedButton::ClickAfter(AnimatedButton* self, float seconds) {
    co_await engine::Seconds(seconds);
    self->onClick.Raise();
}

}  // namespace Vorrendal
