#pragma once
// The ghost bubble in the predicted landing cell, tinted for the bubble in play.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace Vorrendal {

class PredictionBubble : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sprite;

    // The tint for a bubble object: its colour (purple shows black), white for anything else.
    static engine::Color TintFor(const engine::GameObject* bubbleObject);
    void setupForBubble(const engine::GameObject* bubbleObject, const engine::LineRenderer* line);
};

}  // namespace Vorrendal
