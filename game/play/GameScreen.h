#pragma once
// The level screen. For now only the view size the board's visibility test reads.

#include "engine/core/Component.h"

namespace Vorrendal {

class GameScreen : public engine::Component {
public:
    // Half the view height that shows the level's width on a 9:16 screen; set when a level loads.
    static inline float baseOrthographicSize = 0;
};

}  // namespace Vorrendal
