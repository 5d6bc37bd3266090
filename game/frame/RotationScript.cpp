/*
 * Adds to the local z rotation each frame; the defaults give 10 degrees a second, a turn in 36
 * seconds.
 */
#include "game/frame/RotationScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Vorrendal {

void RotationScript::Update() {
    engine::GameObject* self = GetGameObject();
    self->SetLocalRotationZ(self->LocalRotationZ() + direction.z * val * engine::Time::DeltaTime() * 10);
}

}  // namespace Vorrendal
