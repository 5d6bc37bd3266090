/*
 * Each frame turns the object's offset from the target about z and adds the same angle to its own
 * rotation, so it keeps the same side towards the target.
 */
#include "game/frame/RoateAround.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Vorrendal {

void RoateAround::Update() {
    const engine::GameObject* centre = target.Get();
    if (!centre) return;
    // With the defaults this is 10 degrees a second.
    const float degrees = direction.z * val * engine::Time::DeltaTime() * 10;
    const float a = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(a), s = std::sin(a);
    engine::GameObject* self = GetGameObject();
    const engine::Vec3 pivot = centre->Position();
    const engine::Vec3 p = self->Position() - pivot;
    self->SetPosition({pivot.x + p.x * c - p.y * s, pivot.y + p.x * s + p.y * c, pivot.z + p.z});
    self->SetRotationZ(self->RotationZ() + degrees);
}

}  // namespace Vorrendal
