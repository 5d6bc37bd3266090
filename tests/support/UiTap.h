#pragma once
// A player's tap on a UI object: a press and a release in the middle of its rect, on the next
// two frames.

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestRig.h"

namespace testing_support {

inline void TapCentre(TestRig& rig, const engine::GameObject* object) {
    const auto corners = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vec2 at{(corners.bottomLeft.x + corners.topRight.x) / 2, (corners.bottomLeft.y + corners.topRight.y) / 2};
    rig.Script().Press(rig.NextFrame(), at).Release(rig.NextFrame() + 1, at);
    rig.Step(2);
}

}  // namespace testing_support
