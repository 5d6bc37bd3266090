/*
 * Chooses a collectable's explosion effect by its type and registers the recipe bubble's template.
 * That template carries a second sprite, handed to Falling for the flight.
 */
#include "game/board/CollectableBubble.h"

#include <string>

#include "engine/core/Templates.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/Falling.h"
#include "game/board/FxPool.h"

namespace Vorrendal {

void CollectableBubble::ShowExplosionFx(FxPool* fxPool) {
    if (fxPool) ShowEffectFrom(fxPool->GetCollectableBubbleParticlePool(Type));
}

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Collectable/Recipe", [] {
    auto* recipe = BubbleTemplate::Build<CollectableBubble>("CollectableBubble_Recipe", "collectable/Recipe");
    recipe->Type = CollectableBubbleType::Recipe;
    engine::GameObject* root = recipe->GetGameObject();
    // Shown in place of the bubble's sprite while it flies to the collection point.
    engine::GameObject* flying =
        BubbleTemplate::BuildSprite("AnimSprite", "collectable/RecipeFlying", BubbleTemplate::kOverlayOrder, root);
    // Starts hidden: Falling switches it on in Fall and off again in OnActivated, so a recipe
    // resting on the board shows its normal sprite.
    flying->SetActive(false);
    root->GetComponent<Falling>()->animSprite = flying;
    return root;
});

}  // namespace Vorrendal
