#pragma once
// One ring of the aim's area previews: bright and spinning on a bubble the shot will take, faint
// and still on an empty cell. On timer levels, where the board moves, it follows its bubble (or,
// on a booster's row, the ghost's height).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace Vorrendal {

class Bubble;
class Level;
class PredictionBubble;

class AOEAnimatorBubble : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Play/AOERing";
    static constexpr const char* kBubbleSprite = "board/AOERing";
    static constexpr const char* kEmptySprite = "board/AOERingEmpty";

    float ratationSpeed = 300;  // degrees per second
    engine::Ref<engine::SpriteRenderer> spriteRing;
    const char* refSpriteBubble = kBubbleSprite;
    const char* refSpriteEmpty = kEmptySprite;
    bool shouldRotate = true;
    engine::Ref<Bubble> bubble;
    bool isTimerLevel = false;
    bool isIGBHorizontal = false;
    engine::Ref<PredictionBubble> predictionBubble;

    // The look for the cell: a bubble inside the grid spins, anything else stands still.
    void setupForPosition(const Level& level, int row, int column);

protected:
    void Update() override;
};

}  // namespace Vorrendal
