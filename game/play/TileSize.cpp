/*
 * Turns a bubble's collider radius into the board's tile size, and reads that radius from a red
 * bubble borrowed from the pool.
 */
#include "game/play/TileSize.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BubblePool.h"
#include "game/board/ColorBubbleType.h"
#include "game/board/ObjectPool.h"

namespace Vorrendal {

float TileSizeFromRadius(float radius) {
    // A radius of 0.3333 gives 0.626604, which rounds to 0.627.
    const double tile = 2.0 * static_cast<double>(radius) * 0.94;
    return static_cast<float>(std::nearbyint(tile * 1000.0) / 1000.0);
}

std::optional<float> RedBubbleRadius(BubblePool* pool) {
    ObjectPool* reds = pool ? pool->GetColorBubblePool(ColorBubbleType::Red) : nullptr;
    engine::GameObject* bubble = reds ? reds->GetObject() : nullptr;
    if (!bubble) return std::nullopt;
    const auto* collider = bubble->GetComponent<engine::CircleCollider2D>();
    const std::optional<float> radius = collider ? std::optional<float>(collider->Radius()) : std::nullopt;
    // Given back even without a collider, or the pool would lose one bubble.
    reds->ReturnObject(bubble);
    return radius;
}

}  // namespace Vorrendal
