// The aim's area previews and the two booster casts that replace the aim walk: rings on what the
// loaded shot will take, the beam's band and the hook's target.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/ObjectPool.h"
#include "game/board/SBColorBomb.h"
#include "game/board/TopBound.h"
#include "game/play/AOEAnimatorBubble.h"
#include "game/play/ChargedShot.h"
#include "game/play/GameScreen.h"
#include "game/play/IGBColorBombBubble.h"
#include "game/play/IGBHorizontalBombBubble.h"
#include "game/play/IGBRainbowBubble.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/PredictionBubble.h"
#include "game/play/Shooter.h"

namespace Vorrendal {

namespace {

// The beam is cast as a circle of this radius, so it touches bubbles up to 0.1 to either side of
// its centre line.
constexpr float kBeamRadius = 0.1f;

bool Contains(const std::vector<engine::Ref<Bubble>>& list, const Bubble* b) {
    return std::any_of(list.begin(), list.end(), [b](const engine::Ref<Bubble>& r) { return r.Get() == b; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ring slots

engine::GameObject* Shooter::RingAt(int row, int column) const {
    // Null stands both for an empty slot and for a cell outside the table, so callers need no
    // range check of their own. The column is measured against its own row, since rows are
    // separate vectors.
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= gridAOEAnimator.size()) return nullptr;
    const auto& slots = gridAOEAnimator[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= slots.size()) return nullptr;
    return slots[static_cast<size_t>(column)].Get();
}

// Returns true only when a ring was taken from the pool and stored. Range and occupancy are tested
// before the pool is asked, so a ring never leaves it without a slot to record it for ReturnRing.
bool Shooter::PlaceRing(engine::Vec3 position, int row, int column, Bubble* bubble, bool horizontal) {
    // A cell outside the table gets no ring: the table is as wide as the widest level.
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= gridAOEAnimator.size()) return false;
    auto& slots = gridAOEAnimator[static_cast<size_t>(row)];
    // An occupied slot refuses the new ring, so the first ring of a cell stays and a cell listed
    // twice by a caller still gets one.
    if (static_cast<size_t>(column) >= slots.size() || slots[static_cast<size_t>(column)]) return false;
    ObjectPool* pool = AOEAnimationPool.Get();
    engine::GameObject* ring = pool ? pool->GetObject() : nullptr;
    if (!ring) return false;
    ++ringsTaken;
    ring->SetPosition(position);
    slots[static_cast<size_t>(column)] = ring;
    // A pooled object without this component is still placed and tracked; it just gets no setup.
    if (auto* animator = ring->GetComponent<AOEAnimatorBubble>()) {
        if (level) animator->setupForPosition(*level, row, column);
        animator->isTimerLevel = isTimerLevel;
        animator->isIGBHorizontal = horizontal;
        animator->bubble = bubble;
        engine::GameObject* ghost = GOPredictionBubble.Get();
        animator->predictionBubble = ghost ? ghost->GetComponent<PredictionBubble>() : nullptr;
    }
    return true;
}

// Does nothing for an empty slot, so returning the same cell twice is harmless. The slot is
// emptied even when the pool is gone.
void Shooter::ReturnRing(int row, int column) {
    engine::GameObject* ring = RingAt(row, column);
    if (!ring) return;
    if (ObjectPool* pool = AOEAnimationPool.Get()) pool->ReturnObject(ring);
    // RingAt found a ring, so both indexes are known to be in range here.
    gridAOEAnimator[static_cast<size_t>(row)][static_cast<size_t>(column)] = {};
}

void Shooter::showAOEAnimatorsForBubbles(const std::vector<Bubble*>& bubbles) {
    // Null entries are skipped. Each ring is filed under the bubble's own row and column, which is
    // where showBeamAOE and raycastHook look for it later.
    for (Bubble* b : bubbles)
        if (b) PlaceRing(b->GetGameObject()->Position(), b->Row, b->Column, b, false);
}

void Shooter::showAOEAnimatorsForPositions(const std::vector<LevelUtils::EmptyTileInfo>& cells) {
    // Both the horizontal bomb and the charged shot draw through here; the flag is set for
    // whatever is loaded that does not carry a charged shot.
    const bool horizontal = !LoadedCarries(true);
    for (const auto& cell : cells)
        PlaceRing({cell.Position.x, cell.Position.y, 0}, cell.Row, cell.Column, nullptr, horizontal);
}

// ---------------------------------------------------------------------------------------------
// What is loaded

Bubble* Shooter::LoadedBubble() const {
    // The member PlayerBubbles hides the class of the same name inside Shooter, so the type has to
    // be written with its namespace.
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    return queue ? queue->currentBubble.Get() : nullptr;
}

// The flag picks one of two questions and does not negate the other: true asks for a ChargedShot
// component on the loaded bubble, false asks whether that bubble is a special colour bomb. With
// nothing loaded both answers are false.
bool Shooter::LoadedCarries(bool chargedShot) const {
    const Bubble* b = LoadedBubble();
    if (!b) return false;
    if (chargedShot) return b->GetGameObject()->GetComponent<ChargedShot>() != nullptr;
    const auto* special = BubbleAs<SpecialBubble>(b);
    return special && special->Type == SpecialBubbleType::ColorBomb;
}

// Tells the caller whether to draw. The same key twice, say row 4 and column 2 on two successive
// moves, gives false the second time and leaves the rings standing, which spares the pool a full
// return and refill on every move.
bool Shooter::RedrawPreview(PreviewKey key) {
    if (drawnPreview_ && *drawnPreview_ == key) return false;
    // The key must be stored after the reset, because clearing the rings clears the key as well.
    resetAOEAnimators();
    drawnPreview_ = key;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Previews

void Shooter::ShowPreviewsForCell(const LevelUtils::EmptyTileInfo& cell) {
    // The previews read predictionEmptyTile and collidedBubbles rather than the argument, so the
    // caller has to update those before calling.
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    if (queue && queue->IsIGBActive && queue->inGameBoosterType) {
        switch (*queue->inGameBoosterType) {
        case IGBBubbleType::ColorBomb: showColorBombAOE(); break;
        case IGBBubbleType::RainbowBubble: showRainbowBubbleAOE(); break;
        case IGBBubbleType::HorizontalBomb: showHorizontalBombAOE(); break;
        default: break;
        }
    }
    // These two look at the loaded bubble itself, independently of the booster switch above.
    if (LoadedCarries(false)) showColorBombAOE();
    if (LoadedCarries(true)) showAOETilesForChargedShot();
    (void)cell;
}

void Shooter::ShowPreviewsForTopRow(const LevelUtils::EmptyTileInfo& cell) {
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    if (queue && queue->IsIGBActive) {
        resetAOEAnimators();
        if (BoosterLoaded(static_cast<int>(IGBBubbleType::HorizontalBomb))) {
            // The cells are requested for row 0, column 0 whatever column was hit, whereas the
            // charged shot below uses the column of the predicted cell.
            if (const GameLogic* logic = gameLogic.Get())
                showAOEAnimatorsForPositions(IGBHorizontalBombBubble::getAOEEmptyTilesForPosition(*logic, 0, 0));
        } else {
            // With any booster except the horizontal bomb, a top-row shot shows neither rings nor
            // ghost.
            SetGhostVisible(false);
        }
    }
    if (LoadedCarries(true)) {
        resetAOEAnimators();
        if (const GameLogic* logic = gameLogic.Get())
            showAOEAnimatorsForPositions(ChargedShot::getAOEPositions(*logic, 0, cell.Column));
    }
}

// Works from the first collided bubble only and gives an empty list when there is none. A special
// colour bomb is checked before the booster, so it decides the result if it is loaded.
std::vector<Bubble*> Shooter::getAOEBubblesForIGB() {
    Bubble* touched = collidedBubbles.empty() ? nullptr : collidedBubbles.front().Get();
    if (!touched || !level) return {};
    if (LoadedCarries(false)) return SBColorBomb::ResolveAOE(*level, touched);
    auto* bomb = BubbleAs<IGBBubble>(LoadedBubble());
    // The downcast relies on the Type test just before it; any other booster yields null and an
    // empty list.
    auto* colourBomb = bomb && bomb->Type == IGBBubbleType::ColorBomb ? static_cast<IGBColorBombBubble*>(bomb) : nullptr;
    return colourBomb ? colourBomb->Resolve(*level, nullptr, touched) : std::vector<Bubble*>{};
}

void Shooter::showColorBombAOE() {
    Bubble* touched = collidedBubbles.empty() ? nullptr : collidedBubbles.front().Get();
    // With no bubble touched there is nothing to blast, so rings of an earlier aim are removed and
    // the remembered bubble is dropped.
    if (!touched) {
        previousCollidedBubbles.clear();
        resetAOEAnimators();
        return;
    }
    if (previousCollidedBubbles.empty())
        previousCollidedBubbles.emplace_back(touched);
    else
        previousCollidedBubbles.front() = touched;
    // The blast depends on the touched bubble and not on the landing cell, so the key leaves row
    // and column at -1. Sliding the aim along one bubble therefore keeps the rings even if the
    // predicted cell changes.
    if (!RedrawPreview({-1, -1, touched})) return;
    showAOEAnimatorsForBubbles(getAOEBubblesForIGB());
}

void Shooter::showRainbowBubbleAOE() {
    if (!predictionEmptyTile || !level) return;
    const LevelUtils::EmptyTileInfo cell = *predictionEmptyTile;
    // Here the landing cell decides the area, so the key holds the cell and no bubble: a move from
    // column 3 to column 4 redraws, a move within column 3 does not.
    if (!RedrawPreview({cell.Row, cell.Column, nullptr})) return;
    showAOEAnimatorsForBubbles(IGBRainbowBubble::getAOEBubbles(*level, cell.Row, cell.Column));
}

void Shooter::showHorizontalBombAOE() {
    const GameLogic* logic = gameLogic.Get();
    if (!predictionEmptyTile || !logic) return;
    const LevelUtils::EmptyTileInfo cell = *predictionEmptyTile;
    if (!RedrawPreview({cell.Row, cell.Column, nullptr})) return;
    showAOEAnimatorsForPositions(IGBHorizontalBombBubble::getAOEEmptyTilesForPosition(*logic, cell.Row, cell.Column));
}

void Shooter::showAOETilesForChargedShot() {
    const GameLogic* logic = gameLogic.Get();
    if (!predictionEmptyTile || !logic) return;
    // Unlike the bomb previews this one has no key and redraws on each call. The reset must come
    // first, since PlaceRing refuses slots still occupied.
    resetAOEAnimators();
    showAOEAnimatorsForPositions(ChargedShot::getAOEPositions(*logic, predictionEmptyTile->Row, predictionEmptyTile->Column));
}

// ---------------------------------------------------------------------------------------------
// The beam

void Shooter::raycastBeamBooster() {
    const engine::Vec3 origin = LauncherPoint();
    listLinePoints = {origin};
    // The old band is saved before the list is cleared; showBeamAOE compares the two to find which
    // rings to return and which to add.
    previousCollidedBubbles = collidedBubbles;
    collidedBubbles.clear();
    const float length = engine::Distance(origin.XY(), {shootDir.x, GameScreen::baseOrthographicSize});
    const auto hits = engine::Physics2D::CircleCastAll(origin.XY(), kBeamRadius, shootDir, length);
    // One bubble per row, rows in the order the beam first met them.
    std::vector<engine::Ref<Bubble>> kept;
    for (const auto& hit : hits) {
        Bubble* b = hit.GetComponent<Bubble>();
        if (!b || !b->isVisible()) continue;
        listLinePoints.push_back({hit.centroid.x, hit.centroid.y, 0});
        auto same = std::find_if(kept.begin(), kept.end(), [b](const engine::Ref<Bubble>& k) { return k->Row == b->Row; });
        if (same == kept.end()) {
            kept.emplace_back(b);
        } else {
            // Both bubbles are measured against the contact of the new hit. With everything at one
            // height, contact x 2.0, kept bubble at 2.5 and new one at 1.75, the distances are 0.5
            // and 0.25, so the new one replaces it; a tie keeps the earlier one.
            const engine::Vec2 contact = hit.centroid;
            if (engine::Distance(b->GetGameObject()->Position().XY(), contact) <
                engine::Distance((*same)->GetGameObject()->Position().XY(), contact))
                *same = b;
        }
        WriteLine();
    }
    for (const auto& ref : kept) {
        Bubble* b = ref.Get();
        if (!b || !b->isPresentInGrid() || !level) continue;
        // Odd and even rows can differ in width: row 3 uses oddWidth, row 4 evenWidth. With a
        // width of 11, column 10 has no right neighbour and column 0 no left one, so the band is
        // at most three bubbles per row.
        const int width = (b->Row & 1) ? level->oddWidth : level->evenWidth;
        if (b->Column > 0)
            if (Bubble* left = level->GetTile(b->Row, b->Column - 1)) collidedBubbles.emplace_back(left);
        if (b->Column < width - 1)
            if (Bubble* right = level->GetTile(b->Row, b->Column + 1)) collidedBubbles.emplace_back(right);
        collidedBubbles.emplace_back(b);
    }
    showBeamAOE();
}

void Shooter::showBeamAOE() {
    // Rings of bubbles that left the band go back before new ones are placed, so a slot is free if
    // another bubble now claims it.
    for (const auto& ref : previousCollidedBubbles)
        if (const Bubble* b = ref.Get(); b && !Contains(collidedBubbles, b)) ReturnRing(b->Row, b->Column);
    for (const auto& ref : collidedBubbles) {
        Bubble* b = ref.Get();
        if (!b) continue;
        // After the rings were cleared in between, the whole band comes back.
        if (!Contains(previousCollidedBubbles, b) || !RingAt(b->Row, b->Column))
            PlaceRing(b->GetGameObject()->Position(), b->Row, b->Column, b, false);
    }
}

// ---------------------------------------------------------------------------------------------
// The hook

void Shooter::raycastHook() {
    // Each hit is appended to listLinePoints and the next cast starts from it, so the list must
    // already hold the launcher point on entry. A wall matches neither branch below and the loop
    // goes on with the next bounce.
    for (int casts = 0;; ++casts) {
        if (casts >= kMaxCasts) {
            engine::Log::Warning("Hook cast stopped after 32 casts");
            break;
        }
        const auto cast = CastOnce(listLinePoints.back(), shootDir, listLinePoints.size());
        // A cast that meets nothing leaves before WriteLine, so the aim line is not rewritten for
        // it.
        if (!cast) return;
        listLinePoints.push_back({cast->hit.centroid.x, cast->hit.centroid.y, 0});
        Bubble* b = cast->kind == HitKind::GridBubble ? cast->hit.GetComponent<Bubble>() : nullptr;
        if (b) {
            Bubble* old = predictedHookBubble.Get();
            // When there is no old target, old differs from b and the second test is not reached,
            // so null is never dereferenced. That second test brings the ring back for an
            // unchanged target after the rings were cleared in between.
            if (old != b || !RingAt(old->Row, old->Column)) {
                if (old) ReturnRing(old->Row, old->Column);
                predictedHookBubble = b;
                PlaceRing(b->GetGameObject()->Position(), b->Row, b->Column, b, false);
                collidedBubbles.emplace_back(b);
            }
            break;
        }
        if (cast->hit.GetComponent<TopBound>()) {
            // Reaching the top means there is no bubble to hook, so the target is forgotten along
            // with its ring.
            predictedHookBubble = {};
            isShootingTopRow = true;
            resetAOEAnimators();
            break;
        }
    }
    WriteLine();
}

}  // namespace Vorrendal
