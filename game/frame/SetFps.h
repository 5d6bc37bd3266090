#pragma once
// Sets the game's target frame rate when it starts.

#include "engine/core/Component.h"

namespace Vorrendal {

class SetFps : public engine::Component {
public:
    int Fps = 60;

protected:
    void OnStarted() override;
};

}  // namespace Vorrendal
