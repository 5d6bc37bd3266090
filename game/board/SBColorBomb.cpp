/*
 * Picks what a colour bomb takes and draws trails to it. The bubble that touched the bomb decides
 * the colour or kind; with no such bubble, or with a rainbow booster, a colour is drawn from the
 * board instead. Resolve stores its result in the bubbles list, which ShowExplosionFx reads, so
 * the resolution has to come before the effect. ResolveAOE shares the touched-bubble choice but
 * leaves the bomb's state alone.
 */
#include "game/board/SBColorBomb.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "game/board/BlockerBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/FxPool.h"
#include "game/board/Level.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/IGBBubble.h"

namespace Vorrendal {

namespace {

// Every bubble of the grid, row by row and cell by cell, that is visible, not on its way out and
// answers `pick`.
template <class Pick> std::vector<Bubble*> Qualifying(const Level& level, Pick pick) {
    std::vector<Bubble*> out;
    for (const auto& row : level.Tiles)
        for (const auto& cell : row)
            if (Bubble* b = cell.Get(); b && !b->IsBeingDestroyed && pick(b) && b->isVisible()) out.push_back(b);
    return out;
}

std::vector<Bubble*> OfColour(const Level& level, ColorBubbleType type) {
    return Qualifying(level, [type](Bubble* b) {
        const auto* colour = BubbleAs<ColorBubble>(b);
        return colour && colour->Type == type;
    });
}

// The choice for a touched bubble: its colour, its special kind (without itself) or its blocker
// kind; nothing for any other bubble.
std::vector<Bubble*> ForTouched(const Level& level, Bubble* touched) {
    if (const auto* colour = BubbleAs<ColorBubble>(touched)) return OfColour(level, colour->Type);
    if (const auto* special = BubbleAs<SpecialBubble>(touched)) {
        const SpecialBubbleType type = special->Type;
        std::vector<Bubble*> out = Qualifying(level, [type](Bubble* b) {
            const auto* s = BubbleAs<SpecialBubble>(b);
            return s && s->Type == type;
        });
        // Only this branch drops the touched bubble; the colour and blocker branches keep it when
        // it is in the grid and qualifies.
        out.erase(std::remove(out.begin(), out.end(), touched), out.end());
        return out;
    }
    if (const auto* blocker = BubbleAs<BlockerBubble>(touched)) {
        const BlockerBubbleType type = blocker->Type;
        return Qualifying(level, [type](Bubble* b) {
            const auto* k = BubbleAs<BlockerBubble>(b);
            return k && k->Type == type;
        });
    }
    return {};
}

bool IsRainbowBooster(const Bubble* bubble) {
    const auto* booster = BubbleAs<IGBBubble>(bubble);
    return booster && booster->Type == IGBBubbleType::RainbowBubble;
}

// A colour drawn from every colour bubble of the grid still on the board, seen or not; its
// visible bubbles are taken.
std::vector<Bubble*> OfDrawnColour(const Level& level) {
    // Holds one entry per bubble, not per colour, so common colours weigh more: 6 red and 2 blue
    // bubbles give red 6 of the 8 entries.
    std::vector<ColorBubbleType> board;
    for (const auto& row : level.Tiles)
        for (const auto& cell : row)
            if (const auto* colour = BubbleAs<ColorBubble>(cell.Get()); colour && !colour->IsBeingDestroyed)
                board.push_back(colour->Type);
    // Keeps the draw from indexing an empty list; Resolve then takes just the bomb.
    if (board.empty()) return {};
    // Hidden bubbles count in the draw but are filtered out here, so a colour whose bubbles are
    // all hidden yields an empty list.
    return OfColour(level, board[engine::Random::Index(board.size())]);
}

}  // namespace

std::vector<Bubble*> SBColorBomb::Resolve(Level& level, Bubble* shotBubble) {
    isResolved = true;
    std::vector<Bubble*> taken =
        !shotBubble || IsRainbowBooster(shotBubble) ? OfDrawnColour(level) : ForTouched(level, shotBubble);
    // The bomb goes in last, so the result is never empty, and the logged count includes it.
    taken.push_back(this);
    engine::Log::Info("Resolving color bomb " + std::to_string(taken.size()));
    // Kept as references rather than raw pointers because the list outlives this call and a bubble
    // may be gone when the trails are drawn.
    bubbles.assign(taken.begin(), taken.end());
    return taken;
}

std::vector<Bubble*> SBColorBomb::ResolveAOE(Level& level, Bubble* touchedBubble) {
    if (!touchedBubble) return {};
    return ForTouched(level, touchedBubble);
}

void SBColorBomb::playExplosionSound() { SoundPlayer::PlaySoundFx("ColorBomb", 1); }

void SBColorBomb::ShowExplosionFx(FxPool* fxPool) {
    engine::Log::Info("Showing explosion");
    ShowTrails(fxPool, GetGameObject()->Position(), bubbles);
}

void SBColorBomb::ShowTrails(FxPool* fxPool, engine::Vec3 from, const std::vector<engine::Ref<Bubble>>& targets) {
    // A null effect pool is skipped silently, while a missing trail pool is logged by PoolAt;
    // either way the explosion goes on without trails.
    ObjectPool* trails = fxPool ? PoolAt(fxPool->ColorBombTrailBubblePool, "ColorBombTrailBubblePool") : nullptr;
    if (!trails) return;
    for (const auto& ref : targets) {
        Bubble* target = ref.Get();
        if (!target) continue;
        engine::GameObject* trail = trails->GetObject();
        // Gives up on the remaining targets too: GetObject returns null only when a new instance
        // could not be made.
        if (!trail) return;
        trail->SetPosition(from);
        // The target's position is read once, at launch, so a trail heads for where the bubble was
        // then even if it moves during the 0.3 seconds.
        engine::Tween::Move(trail, target->GetGameObject()->Position(), kTrailSeconds);
    }
}

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/ColorBomb", [] {
    return BuildSpecialTemplate<SBColorBomb>(SpecialBubbleType::ColorBomb)->GetGameObject();
});

}  // namespace Vorrendal
