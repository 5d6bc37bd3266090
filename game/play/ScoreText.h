#pragma once
// A floating score label from the label pool: it pops up where a bubble burst or fell, holds a
// moment (a falling bubble's label rises by one unit meanwhile), fades out and goes back to the
// pool that made it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace Vorrendal {

class ScoreText : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Play/ScoreText";
    // How long a label stays after its delay with the default fade: a fall's label is slightly longer.
    static constexpr float kShowSeconds = 0.82f;
    static constexpr float kFallShowSeconds = 0.86f;

    float textDuration = 1;  // not used
    float fadeDuration = 0.2f;
    engine::Ref<engine::ui::Text> scoreText;
    float accTime = 0;  // not used

    void Initialize(int score, bool fall, float delay);

    int shownScore = 0;
    bool shownForFall = false;
    float shownDelay = 0;

protected:
    void OnCreated() override;
};

}  // namespace Vorrendal
