/*
 * Replaces the bubbles around a bomb with fresh ones of a single colour and returns them for
 * popping, along with the matching cluster and the bomb itself. Resolve lists the neighbours,
 * TintOf settles the colour, and Repaint swaps them one at a time in the grid. The returned list
 * holds the new bubbles, because the old ones have already left the grid by then.
 */
#include "game/board/SBTintBomb.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/platform/Random.h"
#include "game/board/BubblePool.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelUtils.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("TintBomb: ");

// The shot's colour, or one drawn from the board's colour bubbles so that each colour weighs
// by its number of bubbles; none on a board without colour bubbles.
std::optional<ColorBubbleType> TintOf(const Level& level, const Bubble* shotBubble) {
    if (const auto* shot = BubbleAs<ColorBubble>(shotBubble)) return shot->Type;
    std::vector<ColorBubbleType> board;
    for (const auto& row : level.Tiles)
        for (const auto& cell : row)
            if (const auto* colour = BubbleAs<ColorBubble>(cell.Get()); colour && !colour->IsBeingDestroyed)
                board.push_back(colour->Type);
    // Each bubble added its colour once, so a board with six red and two blue bubbles gives red
    // three times in four.
    if (board.empty()) return std::nullopt;
    return board[engine::Random::Index(board.size())];
}

// A fresh colour bubble in the neighbour's cell; the neighbour goes back to its pool with its web
// and wings.
ColorBubble* Repaint(Level& level, GameLogic& logic, ObjectPool& pool, Bubble* neighbour) {
    // Taken before the old bubble goes back, while its row, column and position can still be read.
    engine::GameObject* object = pool.GetObject();
    auto* fresh = object ? object->GetComponent<ColorBubble>() : nullptr;
    if (!fresh) {
        kLog.Warning("the colour pool made no colour bubble");
        // The object is of no use here, so the pool gets it back, and the neighbour stays as it
        // was.
        if (object) pool.ReturnObject(object);
        return nullptr;
    }
    fresh->gameLogic = &logic;
    // A pooled bubble may still carry the web, wings or cover of its last use.
    fresh->hasSpiderWeb = false;
    fresh->isFlyingBubble = false;
    fresh->CoverType = CoverType::None;
    // The parent comes first, because the local position copied below is relative to it.
    logic.setParentBubbleGrid(object);
    engine::GameObject* old = neighbour->GetGameObject();
    object->SetLocalPosition(old->LocalPosition());
    fresh->Row = neighbour->Row;
    fresh->Column = neighbour->Column;
    // The grid must point at the new bubble before the old one is returned, or the cell would hold
    // a pooled object.
    level.Tiles[static_cast<size_t>(fresh->Row)][static_cast<size_t>(fresh->Column)] = fresh;
    if (!PooledObject::ReturnToPool(old)) {
        kLog.Warning("'" + old->Name() + "' has no pool to go back to");
        old->SetActive(false);
    }
    return fresh;
}

}  // namespace

void SBTintBomb::playExplosionSound() { SoundPlayer::PlaySoundFx("TintBomb", 1); }

std::vector<Bubble*> SBTintBomb::Resolve(Level& level, Bubble* shotBubble) {
    isResolved = true;
    std::vector<Bubble*> neighbours;
    // The shot is left out, so it is never repainted.
    for (Bubble* b : LevelUtils::GetNeighbours(level, this))
        if (b != shotBubble) neighbours.push_back(b);
    // Drawn before any repainting, so the weights come from the board as it was when the bomb went
    // off.
    const std::optional<ColorBubbleType> tint = TintOf(level, shotBubble);
    // No colour to paint with: the neighbours stay untouched and only the bomb goes.
    if (!tint) return {this};

    GameLogic* logic = gameLogic ? gameLogic.Get() : GameLogic::Instance.Get();
    BubblePool* pools = logic ? logic->bubblePool() : nullptr;
    ObjectPool* pool = pools ? pools->GetColorBubblePool(*tint) : nullptr;
    std::vector<Bubble*> taken;
    if (!pool) {
        kLog.Warning("no colour pool to repaint with; it takes only itself");
    } else {
        for (Bubble* neighbour : neighbours) {
            // Bubbles already on their way out and collectables keep their place.
            if (neighbour->IsBeingDestroyed || BubbleAs<CollectableBubble>(neighbour)) continue;
            if (ColorBubble* fresh = Repaint(level, *logic, *pool, neighbour)) taken.push_back(fresh);
        }
    }
    // The cast holds because only results of Repaint are in the list so far. All of them share one
    // colour and are already listed, so a search from the first is enough to add the older bubbles
    // connected to it.
    if (!taken.empty())
        for (ColorBubble* member : LevelUtils::GetMatches(level, static_cast<ColorBubble*>(taken.front())))
            taken.push_back(member);
    taken.push_back(this);
    return taken;
}

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/TintBomb",
                         [] { return BuildSpecialTemplate<SBTintBomb>(SpecialBubbleType::TintBomb)->GetGameObject(); });

}  // namespace Vorrendal
