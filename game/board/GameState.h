#pragma once
// The play record of one attempt: its score, the bird's row and the collectables gathered so far.
// The level goals and the win popup read it; the bird writes its row. One exists per level
// set-up; it listens to collected collectables from construction until it is destroyed (a
// replaced record leaves the bus with its destructor, so only the current one counts).

#include <cstdint>
#include <map>
#include <memory>

#include "game/board/CollectableBubbleType.h"
#include "game/board/EventRecords.h"
#include "game/frame/EventManager.h"

namespace Vorrendal {

class Level;

class GameState final : public IEventListener<CollectablesCollectedEvent> {
public:
    // Registers on the level scene's bus, then resets.
    explicit GameState(std::shared_ptr<Vorrendal::Level> lvl);
    ~GameState() override = default;  // the base leaves the bus

    // Registered by address: never copied or moved.
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    int32_t Score = 0;
    // Set by the level screen on a first play; survives Reset.
    bool isFirstAttempt = false;
    // The bird's grid row on bird levels; the bird writes it on every arrival.
    int32_t birdRow = 0;
    std::shared_ptr<Vorrendal::Level> level;
    // Every collectable kind is always present, 0 when none was collected.
    std::map<CollectableBubbleType, int32_t> CollectedCollectables;

    // Score and every collected count back to 0; isFirstAttempt and birdRow stay.
    void Reset();
    void HandleEvent(CollectablesCollectedEvent evt) override;

    // 0 for a kind never seen (the map is complete, so only a corrupt cast misses).
    int32_t Collected(CollectableBubbleType type) const;
};

}  // namespace Vorrendal
