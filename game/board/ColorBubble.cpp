/*
 * Looks after the sprite child of a coloured bubble across its trips through the pool, and
 * registers one template per colour. OnCreated records the child, its scale and its renderer, and
 * the activation hooks put that scale back, so an animation cut short leaves no trace on the next
 * use. Explosion effects are chosen by colour.
 */
#include "game/board/ColorBubble.h"

#include <string>

#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/FxPool.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

void ColorBubble::OnCreated() {
    Bubble::OnCreated();
    // The sprite is expected to be the first child; without one the references stay empty and the
    // later hooks skip the scale.
    engine::GameObject* child = GetGameObject()->GetChild(0);
    childTransform = child;
    if (child) {
        originalScale = child->LocalScale();
        spriteRenderer = child->GetComponent<engine::SpriteRenderer>();
    }
}

void ColorBubble::OnActivated() {
    Bubble::OnActivated();
    playColorBubbleSFX = true;
    if (engine::GameObject* child = childTransform.Get()) child->SetLocalScale(originalScale);
    accTime = 0;
}

void ColorBubble::OnDeactivated() {
    Bubble::OnDeactivated();
    if (engine::GameObject* child = childTransform.Get()) child->SetLocalScale(originalScale);
    CoverType = Vorrendal::CoverType::None;  // its cover went back with the overlays
}

void ColorBubble::ShowExplosionFx(FxPool* fxPool) {
    if (fxPool) ShowEffectFrom(fxPool->GetColorBubbleParticlePool(Type));
}

// The pop sound belongs to the turn's scoring, which decides when a pop is heard.
void ColorBubble::playExplosionSound() {
    // Owner-less: the bubble goes back to its pool at once, which would stop a routine of its own.
    if (playColorBubbleSFX) SoundPlayer::playSFX("BubblePopSuccess", 0.2f, 1.0f);
}

void ColorBubble::sortingOrder(int order) {
    // Changes the sprite child's order only; a cover has a renderer of its own.
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetSortingOrder(order);
}

namespace {

engine::GameObject* BuildColorBubble(ColorBubbleType type) {
    const std::string name(ToString(type));
    // The colour's name goes into both arguments: Red gives ColorBubble_Red and bubble/Red, so
    // renaming a colour in ToString also changes the sprite that is asked for.
    auto* bubble = BubbleTemplate::Build<ColorBubble>("ColorBubble_" + name, "bubble/" + name);
    bubble->Type = type;
    return bubble->GetGameObject();
}

}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Color/Red", [] { return BuildColorBubble(ColorBubbleType::Red); });
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Color/Green", [] { return BuildColorBubble(ColorBubbleType::Green); });
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Color/Blue", [] { return BuildColorBubble(ColorBubbleType::Blue); });
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Color/Purple", [] { return BuildColorBubble(ColorBubbleType::Purple); });
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Color/Yellow", [] { return BuildColorBubble(ColorBubbleType::Yellow); });

}  // namespace Vorrendal
