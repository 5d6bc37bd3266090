#include "game/play/ChargedShot.h"

namespace Vorrendal {

std::vector<Bubble*> ChargedShot::getBubblesToExplode(Bubble* shot, Level& /*level*/) {
    if (!shot) return {};
    return {shot};
}

}  // namespace Vorrendal
