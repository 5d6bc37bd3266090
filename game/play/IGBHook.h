#pragma once
// The hook booster: its claw flies out to the first bubble on the aim line on a chain that
// follows it, grips, and pulls the bubble back into the launcher.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/play/IGBBubble.h"

namespace engine {
class LineRenderer;
}

namespace Vorrendal {

class IGBHook : public IGBBubble {
public:
    engine::Ref<engine::LineRenderer> line;        // the chain: from where the flight began to the hook
    std::vector<engine::Vec3> path;                // the flight path last given
    engine::Ref<engine::GameObject> skeletonObject;  // shown while it waits in the launcher
    engine::Ref<engine::GameObject> sprite;          // the claw, shown while it flies

    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
    // At take-off, with the launcher point and the target point: the claw opens towards the target.
    void PathVector(const std::vector<engine::Vec3>& path);
    // On arrival: the claw turns onto the target and grips.
    engine::Routine runAnim();
    engine::Routine destroyPostAnimation();

    // The angle in degrees between the chain and straight up, signed by x.
    static float ChainAngle(engine::Vec3 from, engine::Vec3 to);

protected:
    void OnActivated() override;
    // After the frame's moves, so the chain ends on the hook as drawn.
    void LateUpdate() override;
};

}  // namespace Vorrendal
