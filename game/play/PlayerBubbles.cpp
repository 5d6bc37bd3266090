#include "game/play/PlayerBubbles.h"

#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/ScoreManager.h"

namespace Vorrendal {

void PlayerBubbles::OnCreated() { EventManager::RegisterListener<ETurnCompletedEvent>(this); }

void PlayerBubbles::OnDestroyed() { EventManager::UnregisterListener<ETurnCompletedEvent>(this); }

void PlayerBubbles::ShootBubble(Bubble* bubble, const std::vector<engine::Vec3>& path,
                                const std::vector<Bubble*>& collided) {
    if (!bubble) return;
    if (GameLogic* logic = gameLogic.Get()) {
        logic->currentTurnActive = true;
        logic->turnNumber += 1;
        logic->bubbleFallCount = 0;
        if (logic->scoreManager) logic->scoreManager->startnewTurn();
    }
    if (path.size() >= 2) {
        const engine::Vec3 d = path[1] - path[0];
        const float length = d.Length();
        if (length > 0) LastShotDir = d * (1.0f / length);
    }
    LastShotBubble = bubble;
    NumBubblesLeft -= 1;
    if (collided.empty())
        bubble->ShootTopRow(path, collided);
    else
        bubble->Shoot(path, collided);
}

void PlayerBubbles::OnIGBBubbleShot() {
    EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::shot, IGBBubbleType::ColorBomb));
}

void PlayerBubbles::OnIGBBubbleUsed() {
    EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::used, IGBBubbleType::ColorBomb));
}

void PlayerBubbles::HandleEvent(ETurnCompletedEvent /*evt*/) { ++turnsCompleted; }

}  // namespace Vorrendal
