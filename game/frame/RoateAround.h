#pragma once
// Circles its object around a target, turning it as it goes. Objects turn about z only, so
// only direction's z part counts (its sign picks the way round).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class RoateAround : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vec3 direction{0, 0, 1};
    float val = 1;

protected:
    void Update() override;
};

}  // namespace Vorrendal
