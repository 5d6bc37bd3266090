/*
 * Drives one ring marker: setupForPosition reads the level's tiles to choose the sprite and
 * whether the ring turns, and Update applies that choice on every frame. On timer levels Update
 * also moves the ring, using the flags and references that other code sets in the public fields.
 * The template at the end builds the object with its renderer already linked, so the sprite can be
 * swapped straight away.
 */
#include "game/play/AOEAnimatorBubble.h"

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/Level.h"
#include "game/play/PredictionBubble.h"

namespace Vorrendal {

void AOEAnimatorBubble::setupForPosition(const Level& level, int row, int column) {
    // The row is checked before its own length is read, so a cell off the grid, such as row -1,
    // counts as unoccupied without touching the tiles.
    const bool occupied = row >= 0 && column >= 0 && static_cast<size_t>(row) < level.Tiles.size() &&
                          static_cast<size_t>(column) < level.Tiles[static_cast<size_t>(row)].size() &&
                          level.Tiles[static_cast<size_t>(row)][static_cast<size_t>(column)];
    shouldRotate = occupied;
    if (engine::SpriteRenderer* ring = spriteRing.Get()) ring->SetSprite(occupied ? refSpriteBubble : refSpriteEmpty);
    // Clears the angle left by earlier spinning, so a still ring stands straight.
    if (!occupied) GetGameObject()->SetLocalRotationZ(0);
}

void AOEAnimatorBubble::Update() {
    engine::GameObject* self = GetGameObject();
    // Scaled by frame time: at 300 degrees per second a frame of 0.02 s adds 6 degrees.
    if (shouldRotate) self->SetLocalRotationZ(self->LocalRotationZ() + ratationSpeed * engine::Time::DeltaTime());
    if (!isTimerLevel) return;
    if (isIGBHorizontal) {
        if (const PredictionBubble* ghost = predictionBubble.Get()) {
            const engine::Vec3 at = self->Position();
            // Only the height comes from the ghost; the ring keeps its own column.
            self->SetPosition({at.x, ghost->GetGameObject()->Position().y, at.z});
        }
    } else if (const Bubble* b = bubble.Get()) {
        self->SetPosition(b->GetGameObject()->Position());
    }
}

ENGINE_REGISTER_TEMPLATE(AOEAnimatorBubble::kTemplatePath, [] {
    engine::GameObject* ring = engine::World::Current().CreateObject("AOERing");
    auto* renderer = ring->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(AOEAnimatorBubble::kBubbleSprite);
    renderer->SetSize({BubbleTemplate::kSpriteSize * 1.1f, BubbleTemplate::kSpriteSize * 1.1f});
    renderer->SetSortingOrder(BubbleTemplate::kOverlayOrder + 1);
    auto* animator = ring->AddComponent<AOEAnimatorBubble>();
    animator->spriteRing = renderer;
    return ring;
});

}  // namespace Vorrendal
