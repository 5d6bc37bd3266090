#pragma once
// The charged shot fired from the full orb. The least version takes the shot alone.

#include <vector>

#include "engine/core/Component.h"

namespace Vorrendal {

class Bubble;
class Level;

class ChargedShot : public engine::Component {
public:
    static std::vector<Bubble*> getBubblesToExplode(Bubble* shot, Level& level);
};

}  // namespace Vorrendal
