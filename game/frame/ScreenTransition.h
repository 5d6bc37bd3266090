#pragma once
// Carried by screens, popups and buttons to start a faded scene change with their own settings.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notice.h"
#include "engine/core/Templates.h"

namespace Vorrendal {

class ScreenTransition : public engine::Component {
public:
    static constexpr const char* kMapSceneName = "LevelScreen";

    std::string Scene = "<Insert scene name>";
    float Duration = 1.0f;
    engine::Template transitionScreenPrefab;
    engine::Color Color = engine::Color::Black();

    // Raised when a change to the map starts.
    static engine::Notice<> PlayPressedEvent;

    // False when another change is still running and this one is refused: a caller commits what
    // the change stands for only once it has started.
    bool PerformTransition();
};

}  // namespace Vorrendal
