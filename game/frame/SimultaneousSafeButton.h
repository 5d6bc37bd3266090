#pragma once
// An engine-standard button that shares the game buttons' global guard: it refuses clicks while
// any press is guarded, and its own click starts the guard.

#include "engine/ui/Button.h"

namespace Vorrendal {

class SimultaneousSafeButton : public engine::ui::Button {
protected:
    void HandleClick() override;
};

}  // namespace Vorrendal
