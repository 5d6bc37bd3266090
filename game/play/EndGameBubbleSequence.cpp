#include "game/play/EndGameBubbleSequence.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/LevelInfo.h"
#include "game/board/PooledObject.h"
#include "game/board/PooledRef.h"
#include "game/frame/AnimationConstants.h"
#include "game/play/GameScreen.h"
#include "game/play/IGBBubble.h"
#include "game/play/LevelGoal.h"
#include "game/play/PlayerBubbles.h"

namespace Vorrendal {

namespace {

bool TimerLevel(const PlayerBubbles& queue) {
    const LevelInfo* info = queue.currentLevelInfo.get();
    return info && !info->Goals.empty() && info->Goals[0] &&
           info->Goals[0]->GetLevelType() == LevelObjectiveType::Timer;
}

void ShowCount(PlayerBubbles& queue) {
    queue.updateBubblesLeftText();
    // The last shot gone: the counter goes blank rather than showing 0.
    if (queue.NumBubblesLeft <= 0 && !TimerLevel(queue))
        if (engine::ui::Text* text = queue.numBubblesText.Get()) text->SetText("");
}

}  // namespace

std::vector<engine::Vec2> EndGameBubbleSequence::Positions(int shotsLeft) {
    if (shotsLeft <= 0) return {};
    if (shotsLeft == 1) return {kRing[1]};
    if (shotsLeft == 2) return {kRing[2], kRing[0]};
    std::vector<engine::Vec2> points;
    points.reserve(static_cast<size_t>(shotsLeft));
    for (int i = 0; i < shotsLeft; ++i) points.push_back(kRing[i % 8]);
    return points;
}

int EndGameBubbleSequence::Points(int place) { return kPointsPerPlace * (place + 1); }

float EndGameBubbleSequence::Gap(int shotsLeft) {
    return std::min(AnimationConstants::gameEndBubbleDestrutionDuration,
                    1.4f / static_cast<float>(std::max(1, shotsLeft)));
}

Bubble* EndGameBubbleSequence::ValidBubble(PlayerBubbles& queue, Bubble* bubble) {
    if (!bubble) return nullptr;
    if (BubbleAs<ColorBubble>(bubble)) return bubble;  // boosters are a family of their own
    engine::GameObject* old = bubble->GetGameObject();
    const engine::Vec3 at = old->Position();
    const engine::Vec3 scale = old->LocalScale();
    PooledObject::ReturnToPool(old);
    Vorrendal::BubbleFactory* factory = queue.BubbleFactory.Get();
    engine::GameObject* fresh = factory ? factory->CreateRandomColorBubble() : nullptr;
    if (!fresh) return nullptr;
    fresh->SetPosition(at);
    fresh->SetLocalScale(scale);
    return fresh->GetComponent<Bubble>();
}

void EndGameBubbleSequence::Start(PlayerBubbles& queue) {
    queue.isPlayingEndGameSequence = true;
    GameLogic* logic = queue.gameLogic.Get();
    if (logic) logic->isPlayingEndGameSequence = true;
    if (TimerLevel(queue)) queue.NumBubblesLeft = 0;
    if (Vorrendal::BubbleFactory* factory = queue.BubbleFactory.Get(); factory && queue.currentLevelInfo)
        factory->ResetAvailableShootingBubbles(*queue.currentLevelInfo);
    queue.StartRoutine(Run(&queue));
    queue.primaryBubble = {};
    ShowCount(queue);
    if (Vorrendal::GameScreen* screen = queue.GameScreen.Get()) {
        screen->StartRoutine(screen->OpenWinPopupAsync());
        screen->CloseLevelCompletedAnimation();
    }
}

engine::Routine EndGameBubbleSequence::Run(PlayerBubbles* queue) {
    queue->chargeshotScreenEffect = false;
    Vorrendal::GameScreen* screen = queue->GameScreen.Get();
    if (screen)
        if (engine::GameObject* orb = screen->GOChargedShot.Get()) orb->SetActive(false);
    const std::vector<engine::Vec2> positions = Positions(queue->NumBubblesLeft);
    const int count = std::max(queue->NumBubblesLeft, 0);

    // Each use of a pooled bubble: one taken back and handed out again before its burst is left alone.
    std::vector<PooledRef<Bubble>> list;
    auto take = [&](Bubble* bubble) {
        if (!bubble) return;
        for (const auto& listed : list)
            if (listed.Get() == bubble) return;
        // More bubbles in the queue than shots left: the extras go back unburst.
        if (static_cast<int>(list.size()) >= count || TimerLevel(*queue)) {
            PooledObject::ReturnToPool(bubble->GetGameObject());
            return;
        }
        if (Bubble* valid = ValidBubble(*queue, bubble)) list.emplace_back(valid);
    };
    take(queue->primaryBubble.Get());
    take(queue->secondaryBubble.Get());
    take(queue->tertiaryBubble.Get());
    take(queue->currentBubble.Get());
    queue->secondaryBubble = {};
    queue->tertiaryBubble = {};
    queue->currentBubble = {};
    Vorrendal::BubbleFactory* factory = queue->BubbleFactory.Get();
    const engine::GameObject* pivot = queue->primaryBubblePivot.Get();
    const engine::Vec3 start = pivot ? pivot->Position() : queue->GetGameObject()->Position();
    while (static_cast<int>(list.size()) < count) {
        engine::GameObject* fresh = factory ? factory->CreateRandomColorBubble() : nullptr;
        Bubble* bubble = fresh ? fresh->GetComponent<Bubble>() : nullptr;
        if (!bubble) break;
        fresh->SetPosition({start.x, start.y, 0});
        list.emplace_back(bubble);
    }

    const int bursts = std::min(count, static_cast<int>(list.size()));
    queue->endGameBonusToCome = 0;
    for (int i = 0; i < bursts; ++i) queue->endGameBonusToCome += Points(i);
    const float gap = Gap(queue->NumBubblesLeft);
    engine::Sequence flights = engine::Sequence::Create();
    const engine::Ref<PlayerBubbles> self(queue);
    for (size_t j = 0; j < list.size() && j < positions.size(); ++j) {
        const PooledRef<Bubble> flyer = list[j];
        engine::GameObject* object = flyer->GetGameObject();
        flights.Insert(gap, engine::Tween::To<engine::Vec3>(
                                [flyer] { return flyer ? flyer->GetGameObject()->Position() : engine::Vec3{}; },
                                [flyer](engine::Vec3 at) {
                                    if (Bubble* b = flyer.Get()) b->GetGameObject()->SetPosition(at);
                                },
                                {positions[j].x, positions[j].y, 0}, kFlightSeconds)
                                .SetTarget(object)
                                .SetLink(object));
        flights.InsertCallback(gap, [self] {
            PlayerBubbles* q = self.Get();
            if (!q) return;
            q->NumBubblesLeft -= 1;
            ShowCount(*q);
        });
    }
    flights.SetLink(queue->GetGameObject());

    co_await engine::Seconds(kFlightSeconds);
    GameLogic* logic = queue->gameLogic.Get();
    for (int i = 0; i < bursts; ++i) {
        co_await engine::Seconds(gap);
        queue->endGameBonusToCome -= Points(i);
        Bubble* bubble = list[static_cast<size_t>(i)].Get();
        if (!bubble || !logic) continue;
        bubble->score = Points(i);
        logic->DestroyBubble(bubble);
    }
    queue->endGameBonusToCome = 0;
    queue->isPlayingEndGameSequence = false;
    if (logic) logic->isPlayingEndGameSequence = false;
}

}  // namespace Vorrendal
