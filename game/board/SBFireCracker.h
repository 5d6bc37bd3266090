#pragma once
// Fire crackers: rockets fly from the special to up to three visible bubbles.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/board/SpecialBubble.h"

namespace Vorrendal {

class SBFireCracker : public SpecialBubble {
public:
    static constexpr int kRocketCount = 3;

    engine::Ref<engine::GameObject> GOSpriteRenderer;  // the child that shows the bubble
    std::vector<engine::Ref<engine::GameObject>> rockets;

    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) override;
    // Launches rocket i at target i on a curve through a control point off the straight line.
    void AnimateFireCrackers(const std::vector<Bubble*>& targets);
    // Where the circles around (cx0, cy0) and (cx1, cy1) cross: 0, 1 or 2 points, computed in
    // double precision; both points are not-a-number when there is none.
    static int FindCircleCircleIntersections(double cx0, double cy0, double radius0, double cx1, double cy1,
                                             double radius1, engine::Vec2& p1, engine::Vec2& p2);

protected:
    // Shown whole again, the rockets put away at the special.
    void OnActivated() override;
    // The rockets are children its own deactivation does not stop.
    void OnDeactivated() override;
};

}  // namespace Vorrendal
