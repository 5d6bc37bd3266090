/*
 * Counts goal items down as collection events arrive, with the handlers filtering by kind where
 * there is one. Initialize must come before the first matching event: the counts start at 0, so
 * the goal would tick off at once.
 */
#include "game/play/LevelGoalWidget.h"

#include <string>

#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

void LevelGoalWidget::CountDown(int32_t& count, int32_t amount) {
    count -= amount;
    if (count <= 0) {
        // The tick doubles as the memory of having reached the goal. With 2 left and 5 collected,
        // the sound plays and the count becomes 0; later events stay silent.
        if (!TickImage.enabled) SoundPlayer::PlaySoundFx("ReachedGoal", 1.0f);
        TickImage.enabled = true;
        count = 0;
    }
    Text = std::to_string(count);
}

void LevelGoalWidget::StartCount(int32_t& count, int32_t amount) {
    count = amount;
    // Clearing the tick also lets the sound play again.
    TickImage.enabled = false;
}

void CollectBubblesGoalWidget::Initialize(ColorBubbleType type, int32_t amount) {
    colorBubbleType = type;
    StartCount(numBubbles, amount);
}

void CollectBubblesGoalWidget::HandleEvent(BubblesCollectedEvent evt) {
    if (evt.Type == colorBubbleType) CountDown(numBubbles, evt.Amount);
}

void CollectCollectablesGoalWidget::Initialize(CollectableBubbleType type, int32_t amount) {
    collectableType = type;
    StartCount(numBubbles, amount);
}

void CollectCollectablesGoalWidget::HandleEvent(CollectablesCollectedEvent evt) {
    if (evt.Type == collectableType) CountDown(numBubbles, evt.Amount);
}

void CollectLeavesGoalWidget::Initialize(int32_t amount) { StartCount(numLeaves, amount); }

void CollectLeavesGoalWidget::HandleEvent(LeavesCollectedEvent evt) { CountDown(numLeaves, evt.Amount); }

}  // namespace Vorrendal
