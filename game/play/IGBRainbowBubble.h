#pragma once
// The rainbow booster: matches any colour, taking the whole colour cluster of every colour
// bubble beside the cell it lands in.

#include <vector>

#include "game/play/IGBBubble.h"

namespace Vorrendal {

class IGBRainbowBubble : public IGBBubble {
public:
    void playExplosionSound() override;
    // The clusters around the landed rainbow, then the rainbow; a bubble may come more than once.
    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
    // The same clusters around an empty cell, for the aim's preview.
    static std::vector<Bubble*> getAOEBubbles(const Level& level, int row, int column);

private:
    static void AddClusters(const Level& level, const std::vector<Bubble*>& neighbours, std::vector<Bubble*>& out);
};

}  // namespace Vorrendal
