#pragma once
// The line blast: a straight line of the grid in one of six directions, turning one step after
// every turn. The arrow shows the direction; the plane flies the line when it goes off.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/board/SpecialBubble.h"

namespace Vorrendal {

class SBDirectionalLineBlast : public SpecialBubble {
public:
    enum class Direction : int32_t { right = 0, bottomRight = 1, bottomLeft = 2, left = 3, topLeft = 4, topRight = 5 };

    engine::Ref<engine::GameObject> GOArrow;
    engine::Ref<engine::GameObject> GOPlane;
    Direction currentDirection = Direction::right;
    engine::Vec3 lastDirection{};  // rotation angles, degrees
    engine::Vec3 lastLocation{};   // world point where the plane ends
    int32_t count = 0;

    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) override;

protected:
    void OnActivated() override;
};

}  // namespace Vorrendal
