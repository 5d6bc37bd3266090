/*
 * Finds the colour bubbles around a cell and gathers the cluster of each. Resolve starts from a
 * bubble and the preview from a row and column, but both go through AddClusters, so the preview
 * follows the same matching rule as the landing.
 */
#include "game/play/IGBRainbowBubble.h"

#include "engine/core/Templates.h"
#include "game/board/ColorBubble.h"
#include "game/board/LevelUtils.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

void IGBRainbowBubble::AddClusters(const Level& level, const std::vector<Bubble*>& neighbours,
                                   std::vector<Bubble*>& out) {
    // Neighbours that are not colour bubbles are skipped. Two neighbours in one cluster each add
    // all of it, so callers have to allow for repeats.
    for (Bubble* neighbour : neighbours)
        if (auto* colour = BubbleAs<ColorBubble>(neighbour))
            for (ColorBubble* match : LevelUtils::GetMatches(level, colour)) out.push_back(match);
}

std::vector<Bubble*> IGBRainbowBubble::Resolve(Level& level, Bubble* shotBubble, Bubble* /*touchedBubble*/) {
    std::vector<Bubble*> out;
    // Without a shot bubble, the booster's own place is the centre.
    AddClusters(level, LevelUtils::GetNeighbours(level, shotBubble ? shotBubble : this), out);
    out.push_back(this);
    return out;
}

std::vector<Bubble*> IGBRainbowBubble::getAOEBubbles(const Level& level, int row, int column) {
    std::vector<Bubble*> out;
    AddClusters(level, LevelUtils::GetNeighboursPosition(level, row, column), out);
    return out;
}

void IGBRainbowBubble::playExplosionSound() { SoundPlayer::PlaySoundFx("RainbowBubble", 1); }

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/RainbowBubble", [] {
    return IGBBubble::BuildTemplate<IGBRainbowBubble>(IGBBubbleType::RainbowBubble)->GetGameObject();
});

}  // namespace Vorrendal
