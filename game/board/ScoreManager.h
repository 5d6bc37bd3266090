#pragma once
// Decides what every bubble leaving the board is worth and keeps the combo multiplier. Points are
// fixed when a bubble's fate is decided and counted by the turn resolver when it actually leaves.

#include <cstdint>
#include <vector>

namespace Vorrendal {

class Bubble;
struct GameConfiguration;

class ScoreManager {
public:
    explicit ScoreManager(const GameConfiguration& config);

    const GameConfiguration* gameConfig;
    int32_t currentMultiplier = 1;
    // True from a shot until anything of that shot is scored.
    bool isNewTurnStarted = false;
    bool increaseMultiplierNextTurn = false;

    // Points of a burst list, by what caused it: a booster, the charged shot, a special, or a match.
    void setBubblesBurstScore(const std::vector<Bubble*>& explodedBubbles, const Bubble* exploderBubble);
    static void setScoreForBubbles(const std::vector<Bubble*>& bubbles, int32_t score);
    static void disableSoundForBubbles(const std::vector<Bubble*>& explodedBubbles);
    void setBubbleDroppedScore(Bubble* bubble);
    // Once per shot, when it is fired.
    void startnewTurn();
    // A match's points per bubble: the bubble score times the combo, held at the int range.
    int32_t comboScore() const;
};

}  // namespace Vorrendal
