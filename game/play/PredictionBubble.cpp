/*
 * Colours the aiming ghost: setupForBubble passes the bubble object to TintFor, which picks a
 * colour from its ColorBubble component, and sets the result on the sprite.
 */
#include "game/play/PredictionBubble.h"

#include "engine/render/SpriteRenderer.h"
#include "game/board/ColorBubble.h"

namespace Vorrendal {

engine::Color PredictionBubble::TintFor(const engine::GameObject* bubbleObject) {
    // A null object and a bubble without a ColorBubble end the same way, with a white ghost.
    const ColorBubble* colour = bubbleObject ? bubbleObject->GetComponent<ColorBubble>() : nullptr;
    if (!colour) return engine::Color::White();
    switch (colour->Type) {
    case ColorBubbleType::Red: return {1, 0, 0, 1};
    case ColorBubbleType::Green: return {0, 1, 0, 1};
    case ColorBubbleType::Blue: return {0, 0, 1, 1};
    // A magenta ghost reads as a pink bubble on the board; black stands out.
    case ColorBubbleType::Purple: return {0, 0, 0, 1};
    case ColorBubbleType::Yellow: return {1, 0.92156863f, 0.015686275f, 1};
    }
    return engine::Color::White();
}

void PredictionBubble::setupForBubble(const engine::GameObject* bubbleObject, const engine::LineRenderer* /*line*/) {
    // Without a sprite the call does nothing.
    if (engine::SpriteRenderer* renderer = sprite.Get()) renderer->SetColor(TintFor(bubbleObject));
}

}  // namespace Vorrendal
