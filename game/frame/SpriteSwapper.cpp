/*
 * Flips an image between two sprites; SwapSprite compares against enabledSprite, so an image
 * showing some third sprite goes to enabledSprite, and without an image nothing happens.
 */
#include "game/frame/SpriteSwapper.h"

#include "engine/ui/Image.h"

namespace Vorrendal {

void SpriteSwapper::OnCreated() { image = GetComponent<engine::ui::Image>(); }

void SpriteSwapper::SwapSprite() {
    engine::ui::Image* target = image.Get();
    if (!target) return;
    target->SetSprite(target->Sprite() == enabledSprite ? disabledSprite : enabledSprite);
}

void SpriteSwapper::SetEnabled(bool spriteEnabled) {
    if (engine::ui::Image* target = image.Get()) target->SetSprite(spriteEnabled ? enabledSprite : disabledSprite);
}

}  // namespace Vorrendal
