#pragma once
// The goal widgets that count collected things down to 0 and tick themselves off. What they show
// is kept in plain fields (sprite names, shown flags, the count's text) that the level screen's
// widgets bind. Each listens to its event record from its first frame until it is destroyed.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/board/CollectableBubbleType.h"
#include "game/board/ColorBubbleType.h"
#include "game/board/EventRecords.h"
#include "game/frame/EventManager.h"

namespace Vorrendal {

// An image of the goal display: the sprite it shows and whether it is shown.
struct GoalImage {
    std::string sprite;
    bool enabled = true;
};

class LevelGoalWidget : public engine::Component {
public:
    GoalImage Image;
    GoalImage TickImage{{}, false};  // shown once the goal is reached
    std::string Text;                // the remaining count

protected:
    // A fresh count, not yet reached.
    void StartCount(int32_t& count, int32_t amount);
    // Takes `amount` off `count`; reaching 0 ticks the goal off (its sound only the first time)
    // and never lets the count go below 0.
    void CountDown(int32_t& count, int32_t amount);
};

// Listens to `Event` from its first frame until it is destroyed.
template <class Event> class CountingGoalWidget : public LevelGoalWidget, public IEventListener<Event> {
protected:
    void OnStarted() override { EventManager::RegisterListener<Event>(this); }
    void OnDestroyed() override { EventManager::UnregisterListener<Event>(this); }
};

class CollectBubblesGoalWidget : public CountingGoalWidget<BubblesCollectedEvent> {
public:
    ColorBubbleType colorBubbleType = ColorBubbleType::Red;
    int32_t numBubbles = 0;

    void Initialize(ColorBubbleType type, int32_t amount);
    void HandleEvent(BubblesCollectedEvent evt) override;
};

class CollectCollectablesGoalWidget : public CountingGoalWidget<CollectablesCollectedEvent> {
public:
    CollectableBubbleType collectableType = CollectableBubbleType::Recipe;
    int32_t numBubbles = 0;

    void Initialize(CollectableBubbleType type, int32_t amount);
    void HandleEvent(CollectablesCollectedEvent evt) override;
};

// Leaves have no kind: every event counts.
class CollectLeavesGoalWidget : public CountingGoalWidget<LeavesCollectedEvent> {
public:
    int32_t numLeaves = 0;

    void Initialize(int32_t amount);
    void HandleEvent(LeavesCollectedEvent evt) override;
};

}  // namespace Vorrendal
