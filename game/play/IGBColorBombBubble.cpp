/*
 * Borrows the special colour bomb's choice of bubbles and its trails. Resolve keeps a copy of its
 * list in the bubbles field, and ShowExplosionFx draws from that copy, so the effect has to follow
 * the Resolve it belongs to.
 */
#include "game/play/IGBColorBombBubble.h"

#include "engine/core/Templates.h"
#include "game/board/SBColorBomb.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

std::vector<Bubble*> IGBColorBombBubble::Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble) {
    // The booster takes what the special colour bomb would for the same touched bubble.
    std::vector<Bubble*> list = SBColorBomb::ResolveAOE(level, touchedBubble);
    if (shotBubble) list.push_back(this);
    // Replaces the previous list, so trails never go to an earlier shot's bubbles.
    bubbles.assign(list.begin(), list.end());
    return list;
}

void IGBColorBombBubble::ShowExplosionFx(FxPool* fxPool) {
    SBColorBomb::ShowTrails(fxPool, GetGameObject()->Position(), bubbles);
}

void IGBColorBombBubble::playExplosionSound() { SoundPlayer::PlaySoundFx("ColorBomb", 1); }

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/ColorBomb", [] {
    return IGBBubble::BuildTemplate<IGBColorBombBubble>(IGBBubbleType::ColorBomb)->GetGameObject();
});

}  // namespace Vorrendal
