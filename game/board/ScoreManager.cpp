/*
 * Writes a score into bubbles as they are burst or dropped and keeps the combo multiplier between
 * shots. startnewTurn marks a new shot, and the scoring calls clear that mark; if it is still set
 * at the next shot, the combo is broken. A raise earned by a match or a special waits in
 * increaseMultiplierNextTurn, so it counts from the following shot on.
 */
#include "game/board/ScoreManager.h"

#include <cstdint>

#include "engine/json/NumberRule.h"

#include "game/board/Bubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/SpecialBubble.h"
#include "game/frame/GameConfiguration.h"
#include "game/play/ChargedShot.h"
#include "game/play/IGBBubble.h"

namespace Vorrendal {

ScoreManager::ScoreManager(const GameConfiguration& config) : gameConfig(&config) {}

void ScoreManager::setBubblesBurstScore(const std::vector<Bubble*>& explodedBubbles, const Bubble* exploderBubble) {
    const engine::GameObject* exploder = exploderBubble ? exploderBubble->GetGameObject() : nullptr;
    // The first kind that fits decides. Boosters and the charged shot pay a fixed score and ask
    // for no raise, yet they still keep the combo alive through the flag cleared at the end.
    if (exploder && exploder->GetComponent<IGBBubble>()) {
        setScoreForBubbles(explodedBubbles, gameConfig->ScoreIGBBubble);
        disableSoundForBubbles(explodedBubbles);
    } else if (exploder && exploder->GetComponent<ChargedShot>()) {
        setScoreForBubbles(explodedBubbles, gameConfig->ScoreChargedShotBubble);
        disableSoundForBubbles(explodedBubbles);
    } else if (exploder && exploder->GetComponent<SpecialBubble>()) {
        increaseMultiplierNextTurn = true;
        setScoreForBubbles(explodedBubbles, comboScore());
        disableSoundForBubbles(explodedBubbles);
    } else {
        increaseMultiplierNextTurn = true;
        setScoreForBubbles(explodedBubbles, comboScore());
    }
    isNewTurnStarted = false;
}

int32_t ScoreManager::comboScore() const {
    // Multiplied in 64 bits, so the product cannot overflow before it is held at the int range.
    return engine::SaturatingCast<int32_t>(int64_t{gameConfig->DefaultBubbleScore} * currentMultiplier);
}

void ScoreManager::setScoreForBubbles(const std::vector<Bubble*>& bubbles, int32_t score) {
    for (Bubble* bubble : bubbles)
        if (bubble) bubble->score = score;
}

void ScoreManager::disableSoundForBubbles(const std::vector<Bubble*>& explodedBubbles) {
    for (Bubble* bubble : explodedBubbles)
        if (bubble && BubbleAs<ColorBubble>(bubble)) bubble->playColorBubbleSFX = false;
}

void ScoreManager::setBubbleDroppedScore(Bubble* bubble) {
    if (!bubble) return;
    bubble->score = BubbleAs<ColorBubble>(bubble) ? gameConfig->ScoreDroppedBubble
                                                       : gameConfig->ScoreDroppedSpecialBubble;
    // A drop keeps the combo alive but does not raise it.
    isNewTurnStarted = false;
}

void ScoreManager::startnewTurn() {
    if (isNewTurnStarted) {
        // Nothing at all was scored since the previous shot: the combo is broken.
        isNewTurnStarted = false;
        currentMultiplier = 1;
        increaseMultiplierNextTurn = false;
        return;
    }
    isNewTurnStarted = true;
    // With a bubble score of 10, a match on the first shot pays 10 for each bubble; the next shot
    // raises the multiplier to 2, and its match pays 20.
    if (increaseMultiplierNextTurn) {
        currentMultiplier = engine::SaturatingCast<int32_t>(int64_t{currentMultiplier} + 1);
        increaseMultiplierNextTurn = false;
    }
}

}  // namespace Vorrendal
