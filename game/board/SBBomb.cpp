#include "game/board/SBBomb.h"

#include "engine/core/Templates.h"
#include "game/board/LevelUtils.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

// Its sound plays once per use, so the flag is armed again on every activation.
void SBBomb::OnActivated() {
    SpecialBubble::OnActivated();
    playColorBubbleSFX = true;
}

void SBBomb::playExplosionSound() {
    if (!playColorBubbleSFX) return;
    playColorBubbleSFX = false;
    SoundPlayer::PlaySoundFx("Bomb", 1);
}

std::vector<Bubble*> SBBomb::Resolve(Level& level, Bubble* /*shotBubble*/) {
    isResolved = true;
    std::vector<Bubble*> taken = LevelUtils::GetNeighbours(level, this);
    taken.push_back(this);
    return taken;
}

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/Bomb",
                         [] { return BuildSpecialTemplate<SBBomb>(SpecialBubbleType::Bomb)->GetGameObject(); });

}  // namespace Vorrendal
