#pragma once
// The launcher queue. The least version: firing a shot (the turn start, the flight, the shot
// count), the fields the turn reads, and records of what the turn told it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventRecords.h"

namespace Vorrendal {

class Bubble;
class GameLogic;

class PlayerBubbles : public engine::Component, public IEventListener<ETurnCompletedEvent> {
public:
    engine::Ref<GameLogic> gameLogic;
    int NumBubblesLeft = 30;
    int ContinueGameAmount = 5;
    engine::Ref<Bubble> primaryBubble;
    engine::Ref<Bubble> LastShotBubble;
    engine::Vec3 LastShotDir{};
    bool shouldEquipChargedShot = false;
    bool isChargedShotEquipped = false;
    bool canConsumeBubble = true;
    float chargeValue = 0;

    // Fires `bubble` along the aimed path at the touched bubbles; an empty list means the top line.
    void ShootBubble(Bubble* bubble, const std::vector<engine::Vec3>& path, const std::vector<Bubble*>& collided);
    void OnIGBBubbleShot();
    void OnIGBBubbleUsed();
    void OnGameContinued() { NumBubblesLeft = ContinueGameAmount; }
    void FillChargedShot(float amount) { chargeValue += amount; }
    void OnGameEnded() { ++gameEndedCalls; }
    void PlayEndGameSequence() { ++endGameSequences; }
    void HandleEvent(ETurnCompletedEvent evt) override;

    int gameEndedCalls = 0;
    int endGameSequences = 0;
    int turnsCompleted = 0;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Vorrendal
