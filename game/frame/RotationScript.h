#pragma once
// Spins its object steadily. Objects turn about z only, so only direction's z part counts.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Vorrendal {

class RotationScript : public engine::Component {
public:
    engine::Vec3 direction{0, 0, 1};
    float val = 1;

protected:
    void Update() override;
};

}  // namespace Vorrendal
