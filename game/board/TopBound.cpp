/*
 * Gives the line's child renderer the branch sprite, doing nothing when none is found, and logs
 * the line's destruction.
 */
#include "game/board/TopBound.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace Vorrendal {

void TopBound::setupAsBranch() {
    if (auto* renderer = GetComponentInChildren<engine::SpriteRenderer>(true)) renderer->SetSprite(refSpriteBranch);
}

void TopBound::OnDestroyed() { engine::Log::Info("Destroying top line"); }

}  // namespace Vorrendal
