/*
 * Turns the shots left at a win into bubbles that fly to a ring and burst in turn for rising
 * points. Start sets the playing flags on the launcher and the attempt, starts Run on the launcher
 * and opens the win popup on the screen. Run gathers the queued bubbles, makes up the missing
 * ones, sends them off and bursts one per gap, bringing in a replacement while more bursts are
 * due. The points still to come are kept on the launcher in endGameBonusToCome throughout, and Run
 * clears the flags at its end.
 */
#include "game/play/EndGameBubbleSequence.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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
#include "game/play/AnimationConstants.h"
#include "game/play/GameScreen.h"
#include "game/play/IGBBubble.h"
#include "game/play/LevelGoal.h"
#include "game/play/PlayerBubbles.h"

namespace Vorrendal {

namespace {

// Only the first goal decides. Missing level info, an empty goal list or a null first goal counts
// as no timer level.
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
    std::vector<engine::Vec2> points;
    if (shotsLeft <= 0) return points;
    points.reserve(static_cast<size_t>(shotsLeft));
    for (int i = 0; i < shotsLeft; ++i) points.push_back(Position(shotsLeft, i));
    return points;
}

// One shot goes to the top at (0, 2.6); two go left and right at (-1.5, 2.12) and (1.5, 2.12).
// From three on, places follow the ring and wrap, so place 9 shares point 1 with place 1.
engine::Vec2 EndGameBubbleSequence::Position(int shotsLeft, int place) {
    if (shotsLeft == 1) return kRing[1];
    if (shotsLeft == 2) return place == 0 ? kRing[2] : kRing[0];
    return kRing[place % 8];
}

// The product is taken in 64 bits before the cap. Place 0 pays 1000; place 2147483 would pay
// 2147484000 and is held at 2147483647.
int EndGameBubbleSequence::Points(int place) {
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(kPointsPerPlace) * (int64_t{place} + 1),
                                              std::numeric_limits<int>::max()));
}

// The animation constant is the upper limit. With 70 shots the second term is 1.4 / 70 = 0.02 s;
// the max keeps a count of zero from dividing by zero.
float EndGameBubbleSequence::Gap(int shotsLeft) {
    return std::min(AnimationConstants::gameEndBubbleDestrutionDuration,
                    1.4f / static_cast<float>(std::max(1, shotsLeft)));
}

Bubble* EndGameBubbleSequence::ValidBubble(PlayerBubbles& queue, Bubble* bubble) {
    if (!bubble) return nullptr;
    if (BubbleAs<ColorBubble>(bubble)) return bubble;  // boosters are a family of their own
    engine::GameObject* old = bubble->GetGameObject();
    // Position and size are read before the old bubble goes back, because the pool may hand it out
    // again. If no new bubble can be made the result is null, and the old one is already gone.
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
    // A timer level has no leftover shots to pay for, so a count of zero makes Run send the queued
    // bubbles back without a burst.
    if (TimerLevel(queue)) queue.NumBubblesLeft = 0;
    if (Vorrendal::BubbleFactory* factory = queue.BubbleFactory.Get(); factory && queue.currentLevelInfo)
        factory->ResetAvailableShootingBubbles(*queue.currentLevelInfo);
    queue.StartRoutine(Run(&queue));
    // Run takes the primary bubble before its first wait, so the slot may be emptied only after
    // the routine has been started.
    queue.primaryBubble = {};
    ShowCount(queue);
    if (Vorrendal::GameScreen* screen = queue.GameScreen.Get()) {
        screen->StartRoutine(screen->OpenWinPopupAsync());
        screen->CloseLevelCompletedAnimation();
    }
}

namespace {

// A bubble of the bonus flies to its point; the counter drops when it sets off. The flight moves
// the bubble only while it is still on this use.
void Fly(PlayerBubbles& queue, engine::Sequence& flights, float delay, const PooledRef<Bubble>& flyer, engine::Vec2 to,
         float seconds) {
    if (!flyer) return;
    engine::GameObject* object = flyer->GetGameObject();
    flights.Insert(delay, engine::Tween::To<engine::Vec3>(
                              [flyer] { return flyer ? flyer->GetGameObject()->Position() : engine::Vec3{}; },
                              [flyer](engine::Vec3 at) {
                                  if (Bubble* b = flyer.Get()) b->GetGameObject()->SetPosition(at);
                              },
                              {to.x, to.y, 0}, seconds)
                              .SetTarget(object)
                              .SetLink(object));
    const engine::Ref<PlayerBubbles> self(&queue);
    // The counter falls at the take-off time even if the bubble has been taken back by then; only
    // a missing launcher stops it.
    flights.InsertCallback(delay, [self] {
        PlayerBubbles* q = self.Get();
        if (!q) return;
        q->NumBubblesLeft -= 1;
        ShowCount(*q);
    });
}

int ClampToInt(int64_t points) {
    return static_cast<int>(std::clamp<int64_t>(points, 0, std::numeric_limits<int>::max()));
}

}  // namespace

engine::Routine EndGameBubbleSequence::Run(PlayerBubbles* queue) {
    queue->chargeshotScreenEffect = false;
    Vorrendal::GameScreen* screen = queue->GameScreen.Get();
    if (screen)
        if (engine::GameObject* orb = screen->GOChargedShot.Get()) orb->SetActive(false);
    // With 20 shots left, count is 20 and shown is 8; a negative counter is treated as no shots.
    const int count = std::max(queue->NumBubblesLeft, 0);
    const size_t shown = static_cast<size_t>(std::min(count, kShownAtOnce));

    // Slot k holds the bubble that bursts next at ring point k, for the one use it was taken in:
    // one taken back and handed out again before its burst is left alone.
    std::vector<PooledRef<Bubble>> list;
    // Two queue slots may hold the same bubble, and listing it twice would give it two places in
    // the ring.
    auto take = [&](Bubble* bubble) {
        if (!bubble) return;
        for (const auto& listed : list)
            if (listed.Get() == bubble) return;
        // More bubbles in the queue than shots left: the extras go back unburst.
        if (list.size() >= shown || TimerLevel(*queue)) {
            PooledObject::ReturnToPool(bubble->GetGameObject());
            return;
        }
        if (Bubble* valid = ValidBubble(*queue, bubble)) list.emplace_back(valid);
    };
    // The order of these calls is the burst order: the first bubble taken gets place 0 and the
    // lowest points.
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
    const auto fresh = [&]() -> Bubble* {
        engine::GameObject* made = factory ? factory->CreateRandomColorBubble() : nullptr;
        Bubble* bubble = made ? made->GetComponent<Bubble>() : nullptr;
        if (bubble) made->SetPosition({start.x, start.y, 0});
        return bubble;
    };
    while (list.size() < shown) {
        Bubble* bubble = fresh();
        if (!bubble) break;
        list.emplace_back(bubble);
    }

    // The first wave is every burst when a factory fails to make one more.
    const int bursts = list.size() < shown ? static_cast<int>(list.size()) : count;
    // Three bursts start at 1000 + 2000 + 3000 = 6000, then leave 5000, 3000 and 0. The sum is
    // kept in 64 bits and the loop stops once it reaches the int range.
    int64_t toCome = 0;
    for (int i = 0; i < bursts && toCome < std::numeric_limits<int>::max(); ++i) toCome += Points(i);
    queue->endGameBonusToCome = ClampToInt(toCome);
    // The gap is fixed here, before the take-off callbacks lower NumBubblesLeft, so it stays the
    // same for the whole bonus.
    const float gap = Gap(queue->NumBubblesLeft);
    engine::Sequence flights = engine::Sequence::Create();
    // The whole first wave sets off after one gap and lands kFlightSeconds later, which is also
    // when the waits below reach the first burst.
    for (size_t j = 0; j < list.size(); ++j)
        Fly(*queue, flights, gap, list[j], Position(count, static_cast<int>(j)), kFlightSeconds);
    flights.SetLink(queue->GetGameObject());

    co_await engine::Seconds(kFlightSeconds);
    GameLogic* logic = queue->gameLogic.Get();
    // A bubble coming in later must reach its point before its turn.
    const float laterFlight = std::min(kFlightSeconds, static_cast<float>(kShownAtOnce - 1) * gap);
    for (int i = 0; i < bursts; ++i) {
        co_await engine::Seconds(gap);
        toCome -= Points(i);
        queue->endGameBonusToCome = ClampToInt(toCome);
        const size_t slot = static_cast<size_t>(i % kShownAtOnce);
        // A bubble taken back in the meantime gives an empty reference; its burst is skipped, but
        // its points have already left the total to come.
        if (Bubble* bubble = list[slot].Get(); bubble && logic) {
            bubble->score = Points(i);
            logic->DestroyBubble(bubble);
        }
        list[slot] = {};
        // The replacement bursts eight gaps later at the same ring point. With 20 bursts, burst 0
        // brings in place 8, burst 11 brings in place 19, and later ones bring in none.
        const int next = i + kShownAtOnce;
        if (next >= bursts) continue;
        if (Bubble* bubble = fresh()) {
            list[slot] = PooledRef<Bubble>(bubble);
            engine::Sequence late = engine::Sequence::Create();
            Fly(*queue, late, 0, list[slot], Position(count, next), laterFlight);
            late.SetLink(queue->GetGameObject());
        }
    }
    queue->endGameBonusToCome = 0;
    queue->isPlayingEndGameSequence = false;
    if (logic) logic->isPlayingEndGameSequence = false;
}

}  // namespace Vorrendal
