/*
 * Keeps the sprite the cover was built with and puts it back, with the standard cover drawing
 * order, at deactivation. The next bubble to get this pooled cloud therefore finds it as built.
 */
#include "game/board/CloudCover.h"

#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BubbleTemplate.h"

namespace Vorrendal {

void CloudCover::OnCreated() {
    engine::SpriteRenderer* renderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    spriteRenderer = renderer;
    if (renderer) originalSprite = renderer->Sprite();
}

void CloudCover::OnDeactivated() {
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) {
        renderer->SetSprite(originalSprite);
        renderer->SetSortingOrder(BubbleTemplate::kCoverOrder);
    }
}

ENGINE_REGISTER_TEMPLATE("Board/Covers/Cloud",
                         [] { return BubbleTemplate::BuildCover<CloudCover>("CloudCover", "cover/Cloud"); });

}  // namespace Vorrendal
