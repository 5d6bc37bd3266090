#pragma once
// A floating score label from the label pool. The least version records what it shows and goes
// back to its pool when its show is over.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Vorrendal {

class ScoreText : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Play/ScoreText";
    // How long a label stays after its delay: a fall's label is slightly longer.
    static constexpr float kShowSeconds = 0.82f;
    static constexpr float kFallShowSeconds = 0.86f;

    void Initialize(int score, bool fall, float delay);

    int shownScore = 0;
    bool shownForFall = false;
    float shownDelay = 0;

private:
    engine::Routine ReturnAfter(float seconds);
};

}  // namespace Vorrendal
