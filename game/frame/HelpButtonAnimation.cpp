#include "game/frame/HelpButtonAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Vorrendal {

void HelpButtonAnimation::OnStarted() {
    AnimatedButton::OnStarted();
    animator = GetComponent<engine::Animator>();
    rect = GetComponent<engine::ui::RectTransform>();
    engine::GameObject* object = GetGameObject();
    const engine::Vec3 from = object->LocalScale();
    const engine::Vec3 to{from.x * kPulseScale, from.y * kPulseScale, from.z};
    // Endless and tied to the object: it never asks the animator, so presses do not stop it.
    engine::Tween::Scale(object, to, kBreathHalfSeconds).SetLoops(-1, engine::LoopType::Yoyo);
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
}

}  // namespace Vorrendal
