/*
 * Runs a turn from the moment a shot lands to the goal check, and starts, ends, continues or
 * resets the game around it. HandleMatches puts the shot in a cell, and RunPostShootingLogic then
 * sends its targets through destroyTiles to DestroyBubble. countCluster holds the number of
 * running pieces of work; a floating pass lowers it and asks for the turn check at zero.
 * IsBeingDestroyed stops two blasts from claiming one bubble, and pooled references keep delayed
 * steps off recycled ones. SetGameInfo must come before the first shot, as it creates the score
 * manager and the layout.
 */
#include "game/board/GameLogic.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/json/NumberRule.h"
#include "engine/platform/Random.h"
#include "engine/tween/Sequence.h"
#include "game/board/BlockerBubble.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BlockerSpiderWeb.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleCover.h"
#include "game/board/BubbleFactory.h"
#include "game/board/BubblePool.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/EventRecords.h"
#include "game/board/Falling.h"
#include "game/board/FxPool.h"
#include "game/board/GameState.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/board/PooledRef.h"
#include "game/board/SBDirectionalLineBlast.h"
#include "game/board/ScoreManager.h"
#include "game/board/SpecialBubble.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/EventManager.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/ParticleToTarget.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/Bird.h"
#include "game/play/ChargedShot.h"
#include "game/play/Chef.h"
#include "game/play/GameScreen.h"
#include "game/play/GameScroll.h"
#include "game/play/GameUi.h"
#include "game/play/HUDGoals.h"
#include "game/play/IGBBubble.h"
#include "game/play/LevelGoal.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/ScoreText.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("GameLogic: ");

}  // namespace

engine::Ref<GameLogic> GameLogic::Instance;

namespace {

constexpr float kRingStepSeconds = 0.015f;  // from a ring bubble's turn to its removal
constexpr float kCoverBreakSeconds = 0.1f;
constexpr float kIslandDropSeconds = 0.04f;
constexpr float kFallLabelStagger = 0.14f;
// A faller gets a label while bubbleFallCount is below six. The label delays run 0, 0.14, 0.28 and
// so on up to 5 * 0.14 = 0.70 seconds.
constexpr int kFallersWithLabel = 6;
constexpr float kChargedShotHoldSeconds = 1.5f;
constexpr float kBoosterHoldSeconds = 0.3f;
constexpr float kTurnDelaySeconds = 0.2f;
constexpr float kRowBlastDelaySeconds = 0.3f;   // a horizontal bomb's row goes after it
constexpr float kColorBombDelaySeconds = 0.3f;  // the trails' flight
constexpr int64_t kMostReservedFallers = 4096;  // a board of 11 columns and about 370 rows

// A bubble in its pool is inactive, so this tells one still in play from one already returned.
// Null counts as not live.
bool IsLive(const Bubble* bubble) { return bubble && bubble->GetGameObject()->ActiveInHierarchy(); }

// Taken before a wait, or before a step that may return bubbles to their pools. A raw pointer
// would still lead to the object after that, perhaps already in use in another cell.
std::vector<PooledRef<Bubble>> ToRefs(const std::vector<Bubble*>& list) {
    std::vector<PooledRef<Bubble>> out;
    out.reserve(list.size());
    for (Bubble* b : list) out.emplace_back(b);
    return out;
}

// The bubbles of the list still on the board; one that went back to its pool is left out.
std::vector<Bubble*> Live(const std::vector<PooledRef<Bubble>>& list) {
    std::vector<Bubble*> out;
    out.reserve(list.size());
    for (const auto& ref : list)
        if (Bubble* b = ref.Get(); IsLive(b)) out.push_back(b);
    return out;
}

template <class T> std::vector<Bubble*> AsBubbles(const std::vector<T*>& list) {
    return std::vector<Bubble*>(list.begin(), list.end());
}

// A colour bomb is either a booster shot by the player or a special on the board. Both have to be
// recognised, because their effect is shown when they resolve and DestroyBubble must not show it
// again. The bubble must not be null.
bool IsColorBomb(const Bubble* bubble) {
    const engine::GameObject* object = bubble->GetGameObject();
    if (const auto* igb = object->GetComponent<IGBBubble>(); igb && igb->Type == IGBBubbleType::ColorBomb) return true;
    if (const auto* sb = BubbleAs<SpecialBubble>(bubble); sb && sb->Type == SpecialBubbleType::ColorBomb)
        return true;
    return false;
}

engine::Animator* FirstChildAnimator(engine::GameObject* object) {
    engine::GameObject* child = object->GetChild(0);
    if (!child) return nullptr;
    return child->GetComponent<engine::Animator>();
}

// EmptyCellOf leaves Row and Column as they were, so these alone don't prove that a bubble is
// still on the grid; the cell has to hold it too.
bool InCell(const Level& level, const Bubble* bubble) {
    return bubble && level.GetTile(bubble->Row, bubble->Column) == bubble;
}

// Clears the cell only while it holds this very bubble, so a later occupant stays and a second
// call changes nothing. Negative indices are turned away before the cast, which would make -1 a
// huge number.
void EmptyCellOf(Level& level, const Bubble* bubble) {
    if (bubble->Row < 0 || bubble->Column < 0 || static_cast<size_t>(bubble->Row) >= level.Tiles.size()) return;
    auto& cells = level.Tiles[static_cast<size_t>(bubble->Row)];
    if (static_cast<size_t>(bubble->Column) >= cells.size()) return;
    auto& cell = cells[static_cast<size_t>(bubble->Column)];
    if (cell.Get() == bubble) cell.Reset();
}

void ReturnObject(engine::GameObject* object) {
    if (object && !PooledObject::ReturnToPool(object))
        kLog.Warning("'" + object->Name() + "' has no pool to go back to");
}

}  // namespace

GameLogic::GameLogic() : gameConfig(&GameConfiguration::Shipped()), birdTemplate(Bird::kTemplatePath) {}

GameLogic::~GameLogic() = default;

void GameLogic::OnCreated() {
    Instance = this;
    isPlayingEndGameSequence = false;
}

void GameLogic::OnDestroyed() {
    // Another GameLogic may have taken over Instance by now; the test keeps this one's end from
    // clearing it.
    if (Instance.Get() == this) Instance.Reset();
}

void GameLogic::OnApplicationPause(bool paused) {
    if (!paused && !gameHasEnded) engine::Log::Info("unpause sound");
}

// ---------------------------------------------------------------------------------------------
// Landing and matching

void GameLogic::HandleMatches(Bubble* shotColorBubble, Bubble* touchedBubble) {
    if (!touchedBubble) return;
    // Kept for the routine that follows: a booster's Resolve receives it, and a colour bomb gets
    // it as its partner if it is still in its cell.
    lastTouchedBubble = touchedBubble;
    HandleMatches(shotColorBubble, touchedBubble->Row, touchedBubble->Column);
}

// Settles the shot in the free cell nearest to where it stopped, then starts the routine that
// works out its effects. The touched cell is only the place where the search begins.
void GameLogic::HandleMatches(Bubble* shot, int touchedRow, int touchedColumn) {
    if (!shot || !level) return;
    Level& lvl = *level;
    std::vector<LevelUtils::EmptyTileInfo> candidates =
        LevelUtils::GetEmptyNeighboursRelative(lvl, touchedRow, touchedColumn, layoutInfo);
    // The widening ends at the grid's greatest distance, so a full board cannot loop for ever.
    const int maxDistance = static_cast<int>(lvl.Tiles.size()) + lvl.Columns;
    // Looks around the eight cells at distance k until one of them has an empty neighbour. From
    // cell (5, 4), k = 1 tries (6, 4), (4, 4), (5, 5), (5, 3) and the four diagonals. With 20 rows
    // and 11 columns the search gives up after k = 31.
    for (int k = 1; candidates.empty() && k <= maxDistance; ++k) {
        const int r = touchedRow;
        const int c = touchedColumn;
        const LevelUtils::Cell around[] = {{r + k, c},     {r - k, c},     {r, c + k},     {r, c - k},
                                           {r + k, c + k}, {r + k, c - k}, {r - k, c + k}, {r - k, c - k}};
        for (const auto& cell : around) {
            auto more = LevelUtils::GetEmptyNeighboursRelative(lvl, cell.row, cell.column, layoutInfo);
            candidates.insert(candidates.end(), more.begin(), more.end());
        }
    }

    const engine::Vec2 from = shot->GetGameObject()->Position().XY();
    const LevelUtils::EmptyTileInfo* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& candidate : candidates) {
        // A cell above the top row cannot hold a bubble; its negative row would index outside
        // Tiles further down.
        if (candidate.Row < 0) continue;
        const float d = engine::Distance(from, candidate.Position);
        // The comparison is strict, so of two cells equally far away the first one found is kept.
        // Duplicates in the list do no harm for the same reason.
        if (d < bestDistance) {
            bestDistance = d;
            best = &candidate;
        }
    }
    // No free cell was found, so the shot is not stored and RunPostShootingLogic is not started.
    // The turn check and the unlocking of the input therefore have to happen here.
    if (!best) {
        engine::Log::Info("Returning here");
        checkTurnCompletion();
        if (GameScreen* screen = gameScreen.Get()) screen->UnlockInput();
        return;
    }

    const int row = best->Row;
    const int column = best->Column;
    shot->GetGameObject()->SetPosition(
        LevelUtils::getGamePositionFromGridPosition(row, column, layoutInfo, GOTopLine.Get()));
    // The shot may hang just below the last row: on a board with rows 0 to 11 it can land in row
    // 12, which must exist before the next line writes to it.
    if (row >= lvl.Rows) lvl.AddBottomRow();
    lvl.Tiles[static_cast<size_t>(row)][static_cast<size_t>(column)] = shot;
    shot->Row = row;
    shot->Column = column;

    const bool charged = shot->GetGameObject()->GetComponent<ChargedShot>() != nullptr;
    if (!charged) {
        if (GameScreen* screen = gameScreen.Get()) {
            // The push weakens with distance: rows next to the shot get 0.05, rows two away half
            // of that.
            screen->MoveNeighbours(shot, row - 2, 0.025f);
            screen->MoveNeighbours(shot, row - 1, 0.05f);
            screen->MoveNeighbours(shot, row + 1, 0.05f);
            screen->MoveNeighbours(shot, row + 2, 0.025f);
            const engine::Vec3 direction =
                playerBubbles ? playerBubbles->LastShotDir : engine::Vec3{0, 1, 0};
            // The shake's own tweens end with it; the turn's sequences on the shot are left alone.
            screen->ShakeBubble(shot, direction, 0.05f).SetLink(shot->GetGameObject());
        }
    }
    // Started only after the cell, Row and Column are set, because the search for matches and
    // neighbours begins from them.
    StartRoutine(RunPostShootingLogic(shot));
}

void GameLogic::HandleTopRowMatches(Bubble* bubble) {
    if (!bubble || !level || level->Tiles.empty()) return;
    // Tells the booster branch of RunPostShootingLogic that the top stopped the shot, so it has to
    // pick a bubble of the top row as the touched one.
    didBubbleCollideWithTop = true;
    const engine::Vec2 from = bubble->GetGameObject()->Position().XY();
    const size_t cells = level->Tiles[0].size();
    int choice = 0;
    float best = std::numeric_limits<float>::infinity();
    const engine::GameObject* grid = gameScroll && gameScroll->bubbleGrid ? gameScroll->bubbleGrid.Get() : nullptr;
    if (!grid && GOTopLine) grid = GOTopLine->Parent();
    // The stored centres are relative to the grid, the shot's position is not. With the grid at x
    // = 0.5, a stored centre of 1.0 stands at 1.5, and a shot at 1.75 is 0.25 away from it.
    const engine::Vec2 origin = grid ? grid->Position().XY() : engine::Vec2{};
    // Runs only as far as both the row and the stored centres reach. With no centres at all,
    // column 0 stays the choice.
    for (size_t i = 0; i < cells && !tilePositions.empty() && i < tilePositions[0].size(); ++i) {
        // Row-0 centres share one height: only the horizontal difference matters.
        const float d = std::abs(from.x - (origin.x + tilePositions[0][i].x));
        if (d <= best) {  // a tie goes to the right-hand column
            best = d;
            choice = static_cast<int>(i);
        }
    }
    HandleMatches(bubble, 0, choice);
}

bool GameLogic::CheckAndResolveTouchedSpecialBubbles(Bubble* shotBubble) {
    if (!shotBubble || !level) return false;
    // Setting off one special can send the next neighbour, or the shot itself, back to its pool,
    // so each is looked up again and tested just before its use.
    const auto neighbours = ToRefs(LevelUtils::GetNeighbours(*level, shotBubble));
    for (const auto& ref : neighbours)
        if (auto* special = BubbleAs<SpecialBubble>(ref.Get()); special && IsLive(special))
            resolveSpecialBubble(special, IsLive(shotBubble) ? shotBubble : nullptr);
    return false;
}

void GameLogic::ResolveTouchedClouds(Bubble* shotBubble) {
    if (!shotBubble || !level) return;
    // RemoveCover clears the cover type at once, so the search for matches that follows in
    // RunPostShootingLogic already sees these neighbours uncovered.
    for (Bubble* neighbour : LevelUtils::GetNeighbours(*level, shotBubble))
        if (auto* colour = BubbleAs<ColorBubble>(neighbour); colour && colour->CoverType == CoverType::Cloud)
            RemoveCover(colour->GetGameObject());
}

BubblePool* GameLogic::bubblePool() const {
    BubbleFactory* factory = bubbleFactory.Get();
    return factory ? factory->BubblePool.Get() : nullptr;
}

void GameLogic::setParentBubbleGrid(engine::GameObject* bubbleObject) {
    if (!bubbleObject) return;
    // The scrolling grid comes first and the top line's parent second; with neither, the bubble
    // keeps the parent it has.
    GameScroll* scroll = gameScroll.Get();
    engine::GameObject* grid = scroll ? scroll->bubbleGrid.Get() : nullptr;
    if (!grid && GOTopLine) grid = GOTopLine->Parent();
    if (grid) bubbleObject->SetParent(grid, true);
}

// Gives the touched bubble only while it is active and still in its own cell, since a special set
// off earlier in the same turn may have removed it.
Bubble* GameLogic::LiveTouchedBubble() const {
    Bubble* touched = lastTouchedBubble.Get();
    if (!IsLive(touched) || !level || !InCell(*level, touched)) return nullptr;
    return touched;
}

// Works through one landed shot: touched specials and clouds, then a colour match, then whatever
// the shot itself is. What gets started raises countCluster, so the value at the end tells whether
// something is going off. If so, the floating passes finish the turn; if not, the shot is parked
// in its cell and the turn is checked here.
engine::Routine GameLogic::RunPostShootingLogic(PooledRef<Bubble> shotRef) {
    countCluster = 0;
    Bubble* shot = shotRef.Get();
    if (!shot || !level) co_return;
    engine::GameObject* shotObject = shot->GetGameObject();
    const bool charged = shotObject->GetComponent<ChargedShot>() != nullptr;
    IGBBubble* booster = shotObject->GetComponent<IGBBubble>();

    // A charged shot skips the touched specials, the clouds and the colour match; its targets come
    // from getBubblesToExplode alone.
    if (!charged) {
        CheckAndResolveTouchedSpecialBubbles(shot);
        ResolveTouchedClouds(shot);
        if (auto* colour = BubbleAs<ColorBubble>(shot)) {
            auto cluster = AsBubbles(LevelUtils::GetMatches(*level, colour));
            // A group of three goes off, a pair stays on the board.
            if (cluster.size() > 2) {
                // Scores are set before anything is destroyed: DestroyBubble leads to ShowScore,
                // which pays out whatever the bubble's score holds at that moment.
                scoreManager->setBubblesBurstScore(cluster, shot);
                checkAndDestroyTiles(cluster, false, 0.05f, true);
            }
        }
    }

    if (charged) {
        const auto list = ToRefs(ChargedShot::getBubblesToExplode(shot, *level));
        scoreManager->setBubblesBurstScore(Live(list), shot);
        if (FxPool* fx = fxPool.Get(); fx && fx->EnergyBubblePool)
            if (engine::GameObject* effect = fx->EnergyBubblePool->GetObject())
                effect->SetPosition(shotObject->Position());
        SoundPlayer::PlaySoundFx("ChargeShot", 1);
        // Keeps the turn open during the wait; otherwise a floating pass ending meanwhile could
        // bring the count to zero and check the turn before the targets are gone.
        countCluster += 1;
        co_await engine::Seconds(kChargedShotHoldSeconds);
        // Given back before the destruction, which counts for itself. If no target is left, the
        // count stays where it was and the end of the routine closes the turn.
        countCluster -= 1;
        checkAndDestroyTiles(Live(list), false, 0, false);
        if (PlayerBubbles* launcher = playerBubbles.Get()) launcher->isChargedShotEquipped = false;
    } else if (!booster) {
        if (auto* special = BubbleAs<SpecialBubble>(shot); special && IsLive(special)) {
            if (special->Type == SpecialBubbleType::ColorBomb) {
                // The colour bomb goes off with the bubble it touched as partner, or with none if
                // that bubble is already gone.
                resolveSpecialBubble(special, LiveTouchedBubble());
                special->IsBeingDestroyed = false;
            } else {
                checkAndDestroyBubble(special);
            }
        }
    } else {
        if (PlayerBubbles* launcher = playerBubbles.Get()) launcher->OnIGBBubbleShot();
        // The loop runs to the end of the row, so the last filled column is the one that stays. An
        // empty top row leaves the earlier touched bubble in place.
        if (didBubbleCollideWithTop && !level->Tiles.empty())
            for (const auto& cell : level->Tiles[0])
                if (cell) lastTouchedBubble = cell.Get();
        // The bubble this shot touched, even when it is already going off beside the booster: a
        // touched special still tells the colour bomb which others to take.
        const auto list = ToRefs(getValidExplosionBubbles(booster->Resolve(*level, shot, lastTouchedBubble.Get())));
        if (booster->Type == IGBBubbleType::HorizontalBomb) {
            if (FxPool* fx = fxPool.Get())
                if (ObjectPool* pool = fx->GetBoosterBubbleParticlePool(SpecialBubbleType::HorizontalBomb))
                    if (engine::GameObject* effect = pool->GetObject()) effect->SetPosition(shotObject->Position());
            // Remembered in a flag so that the raise and the lowering always match, whatever
            // happens to the listed bubbles during the wait.
            const bool raised = !list.empty();
            if (raised) countCluster += 1;
            co_await engine::Seconds(kBoosterHoldSeconds);
            if (raised) countCluster -= 1;
        }
        // The shot can go back to its pool during a wait, for example in the blast of a special it
        // touched. There is nothing left to resolve then.
        shot = shotRef.Get();
        if (!shot) co_return;
        scoreManager->setBubblesBurstScore(Live(list), shot);
        // The bomb's effect is started by hand because DestroyBubble leaves it out for colour
        // bombs. Its targets then go together, with a delay of 0, while other boosters take theirs
        // 0.05 seconds apart.
        if (booster->Type == IGBBubbleType::ColorBomb) {
            booster->ShowExplosionFx(fxPool.Get());
            co_await engine::Seconds(kBoosterHoldSeconds);
            destroyTiles(Live(list), false, 0, false);
        } else {
            destroyTiles(Live(list), false, 0.05f, false);
        }
        shot = shotRef.Get();
        if (!shot) co_return;
        // Removes the booster itself. If Resolve listed it among its own targets it is already
        // claimed and this does nothing; otherwise its floating pass leads to the turn check even
        // when no target was hit.
        checkAndDestroyBubble(shot);
        if (PlayerBubbles* launcher = playerBubbles.Get()) launcher->OnIGBBubbleUsed();
        didBubbleCollideWithTop = false;
    }

    if (countCluster > 0) {
        // Flips the burst effect that FxPool hands out. A plain match reaches this line before its
        // timed sequences run, so a change from 0 to 1 makes that same match show BubbleBurst2.
        burstBubbleCount = (burstBubbleCount + 1) % 2;
        co_return;
    }
    engine::Log::Info("No explosions turn complete ");
    SoundPlayer::PlaySoundFx("BubblePopFail", 1);
    // The shot stays as an ordinary bubble of the board. It gets the grid as parent first, because
    // the local position set next is measured from that parent.
    if (Bubble* parked = shotRef.Get(); IsLive(parked)) {
        setParentBubbleGrid(parked->GetGameObject());
        parked->GetGameObject()->SetLocalPosition(
            LevelUtils::getBubbleGridPosition(parked->Row, parked->Column, layoutInfo));
    }
    checkTurnCompletion();
}

// ---------------------------------------------------------------------------------------------
// Destruction

std::vector<Bubble*> GameLogic::getValidExplosionBubbles(const std::vector<Bubble*>& list) {
    std::vector<Bubble*> out;
    out.reserve(list.size());
    for (Bubble* bubble : list) {
        if (!bubble || bubble->IsBeingDestroyed) continue;
        // Filtering and claiming are one step: a duplicate later in the list, or another blast in
        // the same turn, finds the flag set and leaves the bubble out. Code that lets a claimed
        // bubble live has to clear the flag, as DestroyBubble does for ice.
        bubble->IsBeingDestroyed = true;
        out.push_back(bubble);
    }
    return out;
}

void GameLogic::checkAndDestroyTiles(const std::vector<Bubble*>& tiles, bool fall, float delay, bool simulateRing) {
    destroyTiles(getValidExplosionBubbles(tiles), fall, delay, simulateRing);
}

// Drops or explodes bubbles that the caller has already claimed. Falling ones are let go at once
// and leave the explosion list empty, so no ring work is counted for them. An empty list returns
// before the scroll and the colour update, and starts no floating pass.
void GameLogic::destroyTiles(const std::vector<Bubble*>& tiles, bool fall, float delay, bool simulateRing) {
    if (tiles.empty()) return;
    std::vector<Bubble*> explosion;
    if (fall) {
        const auto fallers = ToRefs(tiles);
        for (const auto& ref : fallers) {
            Bubble* bubble = ref.Get();
            if (!IsLive(bubble)) continue;
            // The fourth faller, with the count at 3, gets a label delayed by 0.42 seconds. From
            // the seventh on there is no label, but the points are still added.
            DestroyBubbleFalling(bubble, bubbleFallCount < kFallersWithLabel,
                                 static_cast<float>(bubbleFallCount) * kFallLabelStagger);
            bubbleFallCount += 1;
        }
    } else {
        explosion = tiles;
    }
    if (simulateRing) explosion = SimulatedRingExplodeBubbles(explosion);
    RingExplodeBubbles(explosion, delay);
    UpdateAvailableColors();
    if (fall)
        if (GameScroll* scroll = gameScroll.Get()) scroll->PerformScroll();
}

void GameLogic::checkAndDestroyTilesDelayed(const std::vector<Bubble*>& tiles, bool fall, float initialDelay,
                                            float delay, bool simulateRing) {
    // Claims the bubbles now and destroys them later. The wait does not raise countCluster, so the
    // caller needs other counted work to keep the turn open until then.
    StartRoutine(DelayedValidated(ToRefs(getValidExplosionBubbles(tiles)), fall, initialDelay, delay, simulateRing));
}

engine::Routine GameLogic::DelayedValidated(std::vector<PooledRef<Bubble>> validated, bool fall,
                                            float initialDelay, float delay, bool simulateRing) {
    co_await engine::Seconds(initialDelay);
    destroyTiles(Live(validated), fall, delay, simulateRing);
}

void GameLogic::destroyTilesDelayed(const std::vector<Bubble*>& tiles, float delay, bool fall, bool completeMatches) {
    auto validated = getValidExplosionBubbles(tiles);
    if (validated.empty()) return;
    // The wait itself counts as work. DestroyDelayed takes this one off before it starts the
    // destruction, which raises the count again for itself.
    countCluster += 1;
    StartRoutine(DestroyDelayed(ToRefs(validated), delay, fall, completeMatches));
}

engine::Routine GameLogic::DestroyDelayed(std::vector<PooledRef<Bubble>> validated, float delay, bool fall,
                                          bool completeMatches) {
    co_await engine::Seconds(delay);
    countCluster -= 1;
    if (completeMatches && level)
        for (Bubble* bubble : Live(validated))
            if (auto* colour = BubbleAs<ColorBubble>(bubble)) {
                // Bubbles already claimed are filtered out, so this adds the unclaimed members of
                // a hit bubble's group. A second target in the same group then adds nothing more.
                auto cluster = AsBubbles(LevelUtils::GetMatches(*level, colour));
                if (cluster.size() > 2) checkAndDestroyTiles(cluster, false, 0.05f, false);
            }
    destroyTiles(Live(validated), fall, 0.05f, false);
}

// Gives each bubble a sequence of its own, each starting one delay after the one before. The whole
// list counts as a single piece of work: raised once here and lowered by the floating pass that
// the last sequence starts.
void GameLogic::RingExplodeBubbles(const std::vector<Bubble*>& bubbles, float delay) {
    if (bubbles.empty()) return;
    countCluster += 1;
    const size_t last = bubbles.size() - 1;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        Bubble* bubble = bubbles[i];
        engine::GameObject* object = bubble->GetGameObject();
        const PooledRef<Bubble> ref(bubble);
        const engine::Ref<GameLogic> self(this);
        // A bubble that went back to its pool meanwhile is left alone on its next use; the last
        // one's floating pass still runs, as the explosion's count needs it.
        engine::Sequence sequence = engine::Sequence::Create();
        sequence.SetLink(object);
        if (delay > 0) sequence.AppendInterval(static_cast<float>(i) * delay);
        sequence.AppendCallback([ref] {
            Bubble* b = ref.Get();
            auto* colour = BubbleAs<ColorBubble>(b);
            // Ice takes the blast in place of the bubble: DestroyBubble breaks only the cover, so
            // the bubble must not play its own explosion.
            if (!colour || colour->CoverType == CoverType::Ice) return;
            colour->Explode();
            if (engine::Animator* animator = FirstChildAnimator(colour->GetGameObject());
                animator && animator->GetGameObject()->ActiveInHierarchy())
                animator->SetTrigger("Explode");
        });
        // Leaves the animation a moment before the removal. Of four bubbles with a delay of 0.05,
        // the last is removed after 3 * 0.05 + 0.015 = 0.165 seconds.
        sequence.AppendInterval(kRingStepSeconds);
        const bool isLast = i == last;
        sequence.AppendCallback([ref, self, isLast] {
            // Copies first: removing the bubble kills this very sequence.
            const PooledRef<Bubble> target = ref;
            const engine::Ref<GameLogic> logic = self;
            GameLogic* resolver = logic.Get();
            if (!resolver) return;
            resolver->DestroyBubble(target.Get());
            if (isLast) {
                resolver->RemoveFloatingBubbles();
                resolver->IsChainingBoosters = false;
            }
        });
    }
}

// Reorders the list by rings around the last shot bubble, nearest first. The place in the result
// becomes the start time in RingExplodeBubbles, so the blast spreads outwards. Members that no
// ring reached are appended at the end, as is the whole list when there is no centre or level, so
// none is lost.
std::vector<Bubble*> GameLogic::SimulatedRingExplodeBubbles(const std::vector<Bubble*>& bubbles) {
    std::vector<Bubble*> input = bubbles;
    std::vector<Bubble*> result;
    result.reserve(input.size());
    Bubble* centre = playerBubbles ? playerBubbles->LastShotBubble.Get() : nullptr;
    // Rings reach as far as the grid does; a tall board must not strand the far members.
    const int maxRadius = level ? static_cast<int>(level->Tiles.size()) + level->Columns : 0;
    if (centre && level) {
        for (int i = 0; i <= maxRadius && !input.empty(); ++i) {
            for (Bubble* member : LevelUtils::GetRing(*level, centre, i)) {
                auto it = std::find(input.begin(), input.end(), member);
                if (it == input.end()) continue;
                result.push_back(member);
                input.erase(it);
            }
        }
    }
    if (!input.empty()) {
        std::string line = "This should never happen. Aborting loop." + std::to_string(input.size()) + "i is " +
                           std::to_string(maxRadius + 1) + " " + std::to_string(input.size());
        for (Bubble* b : input) line += " " + b->GetGameObject()->Name();
        engine::Log::Warning(line);
        result.insert(result.end(), input.begin(), input.end());
    }
    return result;
}

// Removes a single bubble at once and counts it as one piece of work, which the floating pass at
// the end takes off again. A bubble that is already claimed is left alone and raises nothing.
void GameLogic::checkAndDestroyBubble(Bubble* bubble) {
    if (!bubble || bubble->IsBeingDestroyed) return;
    countCluster += 1;
    bubble->IsBeingDestroyed = true;
    DestroyBubble(bubble);
    RemoveFloatingBubbles();
}

void GameLogic::DestroyBubble(Bubble* bubble) {
    // A bubble already gone must not count, score or be returned twice.
    if (!IsLive(bubble)) return;
    engine::GameObject* object = bubble->GetGameObject();
    if (auto* colour = BubbleAs<ColorBubble>(bubble)) {
        // A cloud breaks and the bubble goes with it. Ice breaks alone: the bubble keeps its cell,
        // loses its claim so that a later blast can take it, and nothing is collected or scored.
        if (colour->CoverType == CoverType::Cloud) {
            RemoveCover(object);
        } else if (colour->CoverType == CoverType::Ice) {
            RemoveCover(object);
            colour->IsBeingDestroyed = false;
            return;
        }
        EventManager::RaiseEvent(BubblesCollectedEvent(colour->Type, 1));
    }
    // A special hit by another blast goes off instead of just vanishing; its own resolving decides
    // what happens to it and its targets.
    if (auto* special = BubbleAs<SpecialBubble>(bubble); special && !special->isResolved) {
        resolveSpecialBubble(special, nullptr);
        // The claim has to be cleared before the next test: checkAndDestroyBubble returns at once
        // for a bubble that is still claimed, and the two bombs named there would stay.
        special->IsBeingDestroyed = false;
        if (special->Type == SpecialBubbleType::HorizontalBomb || special->Type == SpecialBubbleType::TintBomb)
            checkAndDestroyBubble(special);
        return;
    }
    // A colour bomb has shown its effect on resolving, and it sends no particle towards the
    // charged shot.
    if (!IsColorBomb(bubble)) {
        bubble->ShowExplosionFx(fxPool.Get());
        particleToTarget(bubble, 0.4f);
    }
    bubble->playExplosionSound();
    if (level) EmptyCellOf(*level, bubble);
    ReturnObject(object);
    // Still reads the bubble's score, position and children after its return, so nothing may take
    // objects from the pools between these two calls.
    OnBubbleExploded(bubble, false);
}

void GameLogic::DestroyBubbleFalling(Bubble* bubble, bool showscore, float delay) {
    if (!bubble || !level) return;
    // A spider web doesn't fall; it is destroyed where it hangs.
    if (auto* blocker = BubbleAs<BlockerBubble>(bubble); blocker && blocker->Type == BlockerBubbleType::SpiderWeb) {
        DestroyBubble(bubble);
        SoundPlayer::PlaySoundFx("Sticky", 1);
        return;
    }
    EmptyCellOf(*level, bubble);
    if (auto* falling = bubble->GetGameObject()->GetComponent<Falling>()) falling->Fall(level.get(), showscore, delay);
    // A winged bubble moves to a new place instead of leaving the game, so it is neither scored
    // nor collected. It is noted once, however often it loses its hold.
    if (bubble->isFlyingBubble) {
        const engine::Ref<engine::GameObject> object(bubble->GetGameObject());
        if (std::find(floatingObjects.begin(), floatingObjects.end(), object) == floatingObjects.end())
            floatingObjects.push_back(object);
        return;
    }
    // Only sets the points. Falling pays them out through ShowScore at the end of the flight,
    // which is why OnBubbleExploded is told that the bubble falls.
    scoreManager->setBubbleDroppedScore(bubble);
    OnBubbleExploded(bubble, true);
    if (auto* colour = BubbleAs<ColorBubble>(bubble))
        EventManager::RaiseEvent(BubblesCollectedEvent(colour->Type, 1));
}

void GameLogic::destroyBubbleFallingDelayed(Bubble* bubble, float delay) {
    // Keeps the turn open until the drop has begun. FallingDelayed lowers the count without
    // starting a floating pass or checking the turn, so other work has to bring the turn to its
    // end.
    countCluster += 1;
    StartRoutine(FallingDelayed(bubble, delay));
}

engine::Routine GameLogic::FallingDelayed(PooledRef<Bubble> bubble, float delay) {
    co_await engine::Seconds(delay);
    if (Bubble* b = bubble.Get(); IsLive(b))
        DestroyBubbleFalling(b, bubbleFallCount < kFallersWithLabel,
                             static_cast<float>(bubbleFallCount) * kFallLabelStagger);
    // Rises even when the bubble was already gone, so the label delay of the next faller moves on
    // in either case.
    bubbleFallCount += 1;
    countCluster -= 1;
}

void GameLogic::OnBubbleExploded(Bubble* bubble, bool falling) {
    if (!bubble) return;
    engine::GameObject* object = bubble->GetGameObject();
    if (bubble->hasSpiderWeb) {
        bubble->hasSpiderWeb = false;
        for (engine::GameObject* child : object->Children())
            if (child->GetComponent<BlockerSpiderWeb>()) {
                // The web is a pooled object of its own; left as a child, it would come back with
                // the bubble on its next use. The walk stops right after, as the return may change
                // the list of children.
                ReturnObject(child);
                break;
            }
    }
    if (bubble->isFlyingBubble) removeWings(bubble);
    if (auto* collectable = BubbleAs<CollectableBubble>(bubble))
        EventManager::RaiseEvent(CollectablesCollectedEvent(collectable->Type, 1));
    if (!falling) ShowScore(bubble, false, true, 0);
    // Only noted here: a blast can remove many bubbles in one frame, and LateUpdate then recounts
    // the board a single time.
    goalDisplayDirty_ = true;
}

void GameLogic::LateUpdate() {
    if (goalDisplayDirty_) UpdateGoalDisplay();
}

void GameLogic::UpdateGoalDisplay() {
    // Cleared by direct calls too, such as the one in completeTurn, so LateUpdate doesn't count
    // the same state again.
    goalDisplayDirty_ = false;
    if (HUDGoals* goals = hudGoals.Get(); goals && level) goals->updateObjectiveCount(level->Tiles, GOBird.Get());
}

void GameLogic::RemoveCover(engine::GameObject* bubbleObject) {
    if (!bubbleObject) return;
    auto* colour = bubbleObject->GetComponent<ColorBubble>();
    if (!colour) return;
    // Kind and position are copied now: the type is cleared just below, and the bubble may have
    // left this spot when the effect appears 0.1 seconds later.
    const CoverType kind = colour->CoverType;
    const engine::Vec3 position = bubbleObject->Position();
    // Uncovered from now on, though the cover still shows while it breaks.
    colour->CoverType = CoverType::None;
    engine::GameObject* cover = nullptr;
    for (engine::GameObject* child : bubbleObject->Children())
        if (child->GetComponent<BubbleCover>()) {
            cover = child;
            break;
        }
    if (!cover) return;
    if (auto* animator = cover->GetComponent<engine::Animator>(); animator && cover->ActiveInHierarchy())
        animator->SetTrigger("Explode");
    const PooledRef<engine::GameObject> coverRef(cover);
    const engine::Ref<FxPool> pools = fxPool;
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.SetLink(cover);
    sequence.AppendInterval(kCoverBreakSeconds);
    sequence.AppendCallback([coverRef, pools, kind, position] {
        const PooledRef<engine::GameObject> target = coverRef;
        if (!target) return;  // the cover went back with its bubble and may sit on another now
        const engine::Ref<FxPool> fx = pools;
        if (FxPool* p = fx.Get())
            if (ObjectPool* pool = p->GetCoverParticlePool(kind))
                if (engine::GameObject* effect = pool->GetObject()) effect->SetPosition(position);
        ReturnObject(target.Get());
    });
}

// Starts the pass as a routine of its own. A caller that counts its work raises countCluster
// beforehand, as the pass takes one off at its end.
void GameLogic::RemoveFloatingBubbles() { StartRoutine(FloatingPass()); }

// Drops the groups that have lost their hold, then takes one off countCluster and asks for the
// turn check at zero. It is the common end of nearly all destruction, so work that never reaches a
// pass can leave the turn open.
engine::Routine GameLogic::FloatingPass() {
    std::vector<PooledRef<Bubble>> dropping;
    if (level) {
        for (const auto& island : LevelUtils::FindFloatingIslands(*level)) {
            const bool webbed =
                std::any_of(island.begin(), island.end(), [](const Bubble* b) { return b->hasSpiderWeb; });
            if (island.size() >= 2 && webbed) continue;  // a web holds a group up, never a lone bubble
            for (Bubble* b : island) dropping.emplace_back(b);
        }
    }
    for (const auto& ref : dropping) {
        Bubble* b = ref.Get();
        if (auto* blocker = BubbleAs<BlockerBubble>(b); blocker && blocker->Type != BlockerBubbleType::IronBubble)
            blocker->ShowExplosionFx(fxPool.Get());
        if (BubbleAs<ColorBubble>(b))  // the first animator below the bubble, as a walk of its children finds it
            for (engine::GameObject* child : b->GetGameObject()->Children())
                if (auto* animator = child->GetComponentInChildren<engine::Animator>()) {
                    // Triggered before the short wait, so the animation is already running when
                    // the bubbles let go.
                    animator->SetTrigger("Falling");
                    break;
                }
    }
    if (dropping.empty()) {
        // Waits a frame even with nothing to drop, so the count is never lowered inside the
        // caller's own call. RunPostShootingLogic still finds it raised when it decides whether
        // something went off.
        co_await engine::NextFrame();
    } else {
        co_await engine::Seconds(kIslandDropSeconds);
        checkAndDestroyTiles(Live(dropping), true, 0.05f, false);
    }
    // Held at zero because doBirdStuff runs a pass without raising the count first.
    countCluster = std::max(countCluster - 1, 0);
    if (countCluster == 0) checkTurnCompletion();
}

void GameLogic::handleBubbleHooked(Bubble* hookedBubble) {
    // The hooked bubble only leaves its cell here; it is not destroyed or scored. The pass then
    // drops what hung from it.
    if (hookedBubble && level) EmptyCellOf(*level, hookedBubble);
    countCluster += 1;
    RemoveFloatingBubbles();
}

void GameLogic::removeWings(Bubble* bubble) {
    if (!bubble) return;
    // Cleared together with the return of the wings, since Falling would otherwise look for wings
    // the bubble no longer has.
    bubble->isFlyingBubble = false;
    for (engine::GameObject* child : bubble->GetGameObject()->Children())
        if (child->GetComponent<BlockerFlyingBubble>()) {
            ReturnObject(child);
            break;
        }
}

// Takes the bubble off the board without effect, sound, score or collected event, because
// OnBubbleExploded is not involved.
void GameLogic::destroyFlyingBubble(Bubble* bubble) {
    if (!bubble) return;
    removeWings(bubble);
    if (level) EmptyCellOf(*level, bubble);
    ReturnObject(bubble->GetGameObject());
}

void GameLogic::UpdateAvailableColors() {
    if (BubbleFactory* factory = bubbleFactory.Get(); factory && level) factory->PostTurnSetup(*level);
}

void GameLogic::ShowScore(Bubble* bubble, bool fall, bool showscore, float delay) {
    if (!bubble || !gameState) return;
    // Held at the int range: a run of huge bonuses never wraps the score negative.
    gameState->Score = engine::SaturatingCast<int32_t>(int64_t{gameState->Score} + bubble->score);
    if (GameUi* ui = gameUi.Get())
        if (ScoreWidget* widget = ui->scoreWidget.Get()) widget->UpdateProgressBar(gameState->Score);
    // The points are already added at this stage; showscore and a score above zero only decide
    // whether a label appears.
    if (bubble->score <= 0 || !showscore) return;
    ObjectPool* pool = scoreTextPool.Get();
    engine::GameObject* label = pool ? pool->GetObject() : nullptr;
    if (!label) return;
    label->SetPosition(bubble->GetGameObject()->Position());
    if (auto* text = label->GetComponent<ScoreText>()) text->Initialize(bubble->score, fall, delay);
}

void GameLogic::resolveSpecialBubble(SpecialBubble* special, Bubble* shotBubble) {
    if (!special || !level) return;
    // Resolve has to mark the special as resolved. DestroyBubble sets off any special that isn't,
    // so the bomb case below would otherwise lead back here without end.
    std::vector<Bubble*> list = special->Resolve(*level, shotBubble);
    // The shot goes with the special's targets.
    if (shotBubble && std::find(list.begin(), list.end(), shotBubble) == list.end()) list.push_back(shotBubble);
    scoreManager->setBubblesBurstScore(list, special);
    // Out of the grid before its targets go, so the searches that follow no longer meet it. The
    // same call in DestroyBubble then finds nothing to clear.
    EmptyCellOf(*level, special);
    switch (special->Type) {
    case SpecialBubbleType::HorizontalBomb:
        checkAndDestroyBubble(special);
        // Raises the count in this same call, before the floating pass of the bomb can lower it,
        // so the turn stays open until the row has gone.
        destroyTilesDelayed(list, kRowBlastDelaySeconds, false, false);
        break;
    case SpecialBubbleType::DirectionalLineBlast: {
        const bool emptyLine = list.empty();
        if (auto* blast = dynamic_cast<SBDirectionalLineBlast*>(special)) blast->Shoot();
        destroyTiles(getValidExplosionBubbles(list), false, 0.05f, false);
        // Raised like every other piece of work, so the pass lowers what it added.
        if (emptyLine) {
            countCluster += 1;
            RemoveFloatingBubbles();
        }
        break;
    }
    case SpecialBubbleType::FireCrackers:
        special->IsBeingDestroyed = false;
        // The wait is the crackers' flight time. The last argument also takes groups of three or
        // more that the hit bubbles belong to.
        destroyTilesDelayed(list, AnimationConstants::fireCrackerFlyDuration, false, true);
        break;
    case SpecialBubbleType::TintBomb:
        engine::Log::Info("Bubbles to explode are " + std::to_string(list.size()));
        destroyTiles(getValidExplosionBubbles(list), false, 0.05f, false);
        break;
    case SpecialBubbleType::ColorBomb:
        special->ShowExplosionFx(fxPool.Get());
        // destroyTilesDelayed leaves out claimed bubbles; if another blast has already claimed
        // this bomb, it would be skipped without this line.
        special->IsBeingDestroyed = false;
        // Both wait the same time and resume in this order: the bomb first, then all it took at once.
        destroyTilesDelayed({special}, kColorBombDelaySeconds, false, true);
        checkAndDestroyTilesDelayed(list, false, kColorBombDelaySeconds, 0, false);
        break;
    case SpecialBubbleType::Bomb:
    default: {
        // The list holds the bomb too: its slot keeps the list's timing and finds it gone.
        DestroyBubble(special);
        destroyTiles(getValidExplosionBubbles(list), false, 0.05f, false);
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Turn end

void GameLogic::checkTurnCompletion() {
    // The turn has to pass the bird, the flying bubbles and the charge particles in that order. A
    // busy stage returns; the bird's routine and the last particle call this method again when
    // they finish. birdState is 0 before the bird's move, 1 during it and 2 after it.
    if (GOBird) {
        if (birdState == 1) return;
        if (birdState == 0) {
            birdState = 1;
            StartRoutine(doBirdStuff());
            return;
        }
    }
    engine::Log::Info("checkTurnCompletion: Bird passed");
    if (level && level->containsFlyingBubbles) {
        // Sent off first and asked about afterwards, so the turn waits only if a bubble really is
        // on its way.
        BlockerFlyingBubble::FlyAllToLocation();
        if (BlockerFlyingBubble::IsAnyFlying()) return;
    }
    engine::Log::Info("checkTurnCompletion: Flying bubble passed");
    if (_particleCount != 0) return;
    engine::Log::Info("checkTurnCompletion: Particles passed");
    // Set back only when all stages have passed, so the bird moves once per turn however often the
    // check is repeated before that.
    birdState = 0;
    // A further check after the turn has closed only looks at the goals again; it scrolls nothing
    // and raises no second turn event.
    if (currentTurnActive) {
        completeTurn();
    } else {
        CheckGoals();
        engine::Log::Info("Danger: Turn completed twice");
    }
}

engine::Routine GameLogic::doBirdStuff() {
    engine::Log::Info("bird stuff started");
    bool scrolled = true;
    bool moved = false;
    while (scrolled) {
        Bird* bird = GOBird ? GOBird->GetComponent<Bird>() : nullptr;
        // The callbacks write to locals of this routine, which stay alive because it waits for
        // each call to finish.
        if (bird) co_await bird->updateLocation([&moved](bool m) { moved = m; });
        engine::Log::Info(moved ? "Bird updated" : "Bird didn't move");
        scrolled = false;
        if (GameScroll* scroll = gameScroll.Get())
            co_await scroll->UpdateScroll([&scrolled](bool s) { scrolled = s; }, moved);
        engine::Log::Info(scrolled ? "Bird level scrolled" : "Bird level didn't scroll");
        // Bubbles may have lost their hold through the move or the scroll. The turn check at the
        // end of this pass returns at once, since birdState is still 1, and the loop goes round
        // again after a scroll.
        co_await FloatingPass();
    }
    birdState = 2;
    engine::Log::Info("bird checking turn complete");
    checkTurnCompletion();
}

void GameLogic::completeTurn() {
    if (GameScroll* scroll = gameScroll.Get()) scroll->PerformScroll();
    engine::Log::Info("Turn: " + std::to_string(turnNumber) + " completed");
    CheckGoals();
    EventManager::RaiseEvent(ETurnCompletedEvent{});
    showGratificationText();
    playChefReactionAnimation();
    UpdateGoalDisplay();
    currentTurnActive = false;
    // Updated last, as the praise and the chef's reaction both measure this turn's gain against
    // the old value.
    lastScore = gameState ? gameState->Score : 0;
    // On a bird level work may still be counted at this point; one more pass 0.2 seconds later
    // lowers the count and drops what is loose.
    if (GOBird && countCluster > 0) StartRoutine(TurnDelay());
}

engine::Routine GameLogic::TurnDelay() {
    co_await engine::Seconds(kTurnDelaySeconds);
    RemoveFloatingBubbles();
}

void GameLogic::showGratificationText() {
    if (!gameState) return;
    // A rise from 5000 to 7500 is a gain of 2500 and brings the first effect with its cheers. A
    // gain of exactly 2000 brings nothing, as each limit must be exceeded.
    const int32_t gain = gameState->Score - lastScore;
    FxPool* fx = fxPool.Get();
    ObjectPool* pool = nullptr;
    if (gain > 4000)
        pool = fx ? fx->Gratification3.Get() : nullptr;
    else if (gain > 3000)
        pool = fx ? fx->Gratification2.Get() : nullptr;
    else if (gain > 2000)
        pool = fx ? fx->Gratification1.Get() : nullptr;
    else
        return;
    if (pool) pool->GetObject();
    static const std::vector<std::string> kCheers = {"Aha", "Excellent", "Yeah"};
    std::vector<std::string> matches = {"GoodMatch01", "GoodMatch02", "GoodMatch03"};
    if (GOBird) matches.push_back("BirdGoodMatch");
    SoundPlayer::PlaySoundFx(kCheers[engine::Random::Index(kCheers.size())], 1);
    SoundPlayer::PlaySoundFx(matches[engine::Random::Index(matches.size())], 1);
}

void GameLogic::playChefReactionAnimation() {
    Chef* cook = chef.Get();
    if (!cook) return;
    // Without a gain the chef plays whatever reaction is already set.
    if (gameState && lastScore < gameState->Score) cook->reactionAnimation = cook->goodShot;
    cook->PlayShotReactionAnimation();
}

void GameLogic::particleToTarget(Bubble* bubble, float delay) {
    if (!bubble) return;
    GameScreen* screen = gameScreen.Get();
    PlayerBubbles* launcher = playerBubbles.Get();
    if (!screen || !launcher || !screen->chargedShotActive || launcher->isChargedShotEquipped) return;
    engine::GameObject* object = bubble->GetGameObject();
    // Counted on request and not at launch, so the turn also waits through the delay. Each way out
    // of ParticleFlight must therefore lead to exactly one OnParticleArrived.
    _particleCount += 1;
    launcher->canConsumeBubble = false;
    // Position and rotation go along as copies, because DestroyBubble returns the bubble to its
    // pool long before the delay is over.
    StartRoutine(ParticleFlight(object->Position(), object->RotationZ(), delay));
}

engine::Routine GameLogic::ParticleFlight(engine::Vec3 position, float rotation, float delay) {
    co_await engine::Seconds(delay);
    FxPool* fx = fxPool.Get();
    ObjectPool* pool = fx ? fx->ExplosionFX.Get() : nullptr;
    engine::GameObject* effect = pool ? pool->GetObject() : nullptr;
    GameScreen* screen = gameScreen.Get();
    engine::GameObject* orb = screen ? screen->GOChargedShot.Get() : nullptr;
    // With no effect or no orb the particle counts as arrived at once, or the turn would wait for
    // it for ever.
    if (!effect || !orb) {
        OnParticleArrived(effect);
        co_return;
    }
    effect->SetPosition(position);
    effect->SetRotationZ(rotation);
    ParticleToTarget* flight = effect->GetComponent<ParticleToTarget>();
    if (!flight) {
        kLog.Warning("the charge effect '" + effect->Name() + "' cannot fly to the orb");
        OnParticleArrived(effect);
        co_return;
    }
    // The particles follow the orb wherever it moves meanwhile.
    const PooledRef<engine::GameObject> effectRef(effect);
    const engine::Ref<GameLogic> self(this);
    flight->Target = orb;
    flight->callback = [effectRef, self] {
        if (GameLogic* logic = self.Get()) logic->OnParticleArrived(effectRef.Get());
    };
    // Switched on last, when the target and the callback are in place.
    flight->play = true;
}

void GameLogic::OnParticleArrived(engine::GameObject* fx) {
    _particleCount -= 1;
    if (fx) ReturnObject(fx);
    engine::Log::Info("current particles: " + std::to_string(_particleCount));
    // Only the last one in the air goes on: three particles flying together fill the charged shot
    // once, not three times.
    if (_particleCount != 0) return;
    if (PlayerBubbles* launcher = playerBubbles.Get(); launcher && levelInfo)
        launcher->FillChargedShot(levelInfo->chargedShotMatchFillRate);
    checkTurnCompletion();
}

// Tells whether the turn still has something to do. The counters are asked first; the walk over
// the cells finds claimed bubbles whose wait is not counted, such as those of
// checkAndDestroyTilesDelayed.
bool GameLogic::HasPendingWork() const {
    if (currentTurnActive || countCluster > 0 || _particleCount > 0 || birdState == 1) return true;
    if (level)
        for (const auto& row : level->Tiles)
            for (const auto& cell : row)
                if (const Bubble* b = cell.Get(); b && b->IsBeingDestroyed) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Game flow

void GameLogic::SetGameInfo(std::shared_ptr<Vorrendal::Level> lvl, std::shared_ptr<LevelInfo> lvlInfo, float tileW,
                            float tileH, float totalW, float totalH, std::vector<std::vector<engine::Vec2>> positions,
                            engine::GameObject* topLine) {
    level = std::move(lvl);
    levelInfo = std::move(lvlInfo);
    tileWidth = tileW;
    tileHeight = tileH;
    totalWidth = totalW;
    totalHeight = totalH;
    tilePositions = std::move(positions);
    GOTopLine = topLine;
    // Every bubble of the board may fall in one pass, each with its routine and flight: their
    // memory is made ready now rather than in the middle of that frame.
    // Capped, so a damaged level's size asks for no more than a very tall board would.
    if (level) {
        // Multiplied in 64 bits, so large sizes cannot overflow before the cap applies; negative
        // ones count as 0. A board of 20 rows and 11 columns asks for 220 blocks.
        const int64_t cells = int64_t{std::max(level->Rows, 0)} * std::max(level->Columns, 0);
        engine::ReserveBlocks(static_cast<size_t>(std::min<int64_t>(cells, kMostReservedFallers)));
    }
    gameState = std::make_unique<Vorrendal::GameState>(level);
    scoreManager = std::make_unique<ScoreManager>(*gameConfig);
    layoutInfo = ScreenLayoutInfo{tileW, tileH, totalW, totalH};
    // Only the first goal decides which kind the goal display shows; StartGame and ContinueGame
    // judge the level by that one too.
    if (HUDGoals* goals = hudGoals.Get(); goals && levelInfo && !levelInfo->Goals.empty() && levelInfo->Goals[0])
        goals->setGoal(levelInfo->Goals[0]->GetLevelType());
    UpdateGoalDisplay();
    usedContinueForAd = false;
}

void GameLogic::StartGame() {
    engine::Log::Info("Start game called");
    const bool birdLevel = levelInfo && !levelInfo->Goals.empty() && levelInfo->Goals[0] &&
                           levelInfo->Goals[0]->GetLevelType() == LevelObjectiveType::BirdEscape;
    // A bird already in place is kept, which is why Reset has to remove the old one before a
    // restart.
    if (birdLevel && !GOBird) {
        engine::Template tpl = engine::Templates::Load(birdTemplate);
        if (engine::GameObject* object = tpl ? tpl.Instantiate() : nullptr) {
            object->SetPosition({0, 0, 0});
            GOBird = object;
            if (Bird* bird = object->GetComponent<Bird>()) {
                bird->gameLogic = this;
                if (GameScreen* screen = gameScreen.Get()) {
                    bird->birdFather = screen->GOBirdFather;
                    bird->birdMother = screen->GOBirdMother;
                }
                // Placing the bird counts as a turn, so HasPendingWork reports work until it sits.
                // The callback ends this turn directly, without completeTurn, so no goals are
                // checked and no event is raised.
                currentTurnActive = true;
                turnNumber += 1;
                const engine::Ref<GameLogic> self(this);
                bird->StartRoutine(bird->setupInitialLocation([self] {
                    if (GameLogic* logic = self.Get()) logic->currentTurnActive = false;
                }));
            }
        }
    }
    GameStarted = true;
}

void GameLogic::CheckGoals() {
    if (gameHasEnded || !gameState) return;
    // Holds until an open goal is found, so a level without goals is won at the first check.
    bool complete = true;
    if (levelInfo)
        for (const auto& goal : levelInfo->Goals)
            if (goal && !goal->IsComplete(*gameState)) {
                complete = false;
                break;
            }
    PlayerBubbles* launcher = playerBubbles.Get();
    GameScroll* scroll = gameScroll.Get();
    GameScreen* screen = gameScreen.Get();
    if (complete || winGame) {
        const bool timerLevel = scroll && scroll->isTimerLevel;
        // A timer level has no shots left to count and is marked with -1.
        bubblesLeftOnWin = timerLevel ? -1 : (launcher ? launcher->NumBubblesLeft : 0);
        // Set before the calls below, so a goal check reached through them returns at once and the
        // game ends a single time.
        gameHasEnded = true;
        EndGame();
        if (scroll) scroll->isScrollDisabled = true;
        // A win is worth at least the first star: with Star1Score at 1000, a score of 800 becomes
        // 1000.
        if (levelInfo) gameState->Score = std::max(gameState->Score, levelInfo->Star1Score);
        if (screen && screen->GOBirdMother && GOBird)
            if (Bird* bird = GOBird->GetComponent<Bird>()) bird->playCelebrationAnimation();
        if (level) level->destroyGridBubblesGameEnd(this);
        if (screen) screen->OpenLevelCompletedAnimation();
        // Shots left over are played out in the end sequence; with none left the win popup is
        // opened directly.
        if (!launcher || launcher->NumBubblesLeft <= 0) {
            if (screen) screen->StartRoutine(screen->OpenWinPopupAsync());
        } else {
            launcher->PlayEndGameSequence();
        }
        return;
    }
    // Lost when no shots remain and a goal is still open. A charged shot waiting to be equipped is
    // one more chance and puts the loss off.
    if (launcher && launcher->NumBubblesLeft <= 0 && !launcher->shouldEquipChargedShot) {
        gameHasEnded = true;
        EndGame();
        if (screen) screen->StartRoutine(screen->ContinuePopupAsync());
    }
}

void GameLogic::EndGame() {
    GameStarted = false;
    if (PlayerBubbles* launcher = playerBubbles.Get()) launcher->OnGameEnded();
}

void GameLogic::WinGame(int stars) {
    winWithStars = stars;
    // Makes CheckGoals take the win branch whatever the goals say; a game that has already ended
    // is not affected.
    winGame = true;
    CheckGoals();
}

void GameLogic::ContinueGame() {
    gameHasEnded = false;
    GameStarted = true;
    if (GameScreen* screen = gameScreen.Get()) screen->OnGameContinued();
    const bool timerLevel = levelInfo && !levelInfo->Goals.empty() && levelInfo->Goals[0] &&
                            levelInfo->Goals[0]->GetLevelType() == LevelObjectiveType::Timer;
    PlayerBubbles* launcher = playerBubbles.Get();
    if (!timerLevel) {
        if (launcher) launcher->OnGameContinued();
        return;
    }
    if (GameScroll* scroll = gameScroll.Get()) scroll->StartRoutine(scroll->timerLevelContinued());
    // The event goes straight to an empty launcher and not over the bus, so other listeners don't
    // count an extra turn.
    if (launcher && !launcher->primaryBubble) launcher->HandleEvent(ETurnCompletedEvent{});
}

void GameLogic::timerLevelFailed() {
    engine::Log::Info("Timer level failed");
    if (GameScroll* scroll = gameScroll.Get()) scroll->isScrollDisabled = true;
    gameHasEnded = true;
    // Over as an out-of-shots loss is: no shot during the lose clip; a continue starts it again.
    EndGame();
    if (GameScreen* screen = gameScreen.Get()) screen->StartRoutine(screen->ContinuePopupAsync());
}

void GameLogic::RestartGame() {
    GameScreen* screen = gameScreen.Get();
    if (!screen) return;
    screen->OnGameRestarted();
    screen->InitializeLevel();
}

void GameLogic::Reset() {
    if (gameState) gameState->Reset();
    gameHasEnded = false;
    GameStarted = false;
    // The restart plays in the same scene: nothing of the attempt before may decide this one.
    // A forced win would win its first turn, the praise and the chef would measure the first
    // turn against the old score, and the old bird, already escaped, would keep StartGame from
    // placing a new one.
    winGame = false;
    winWithStars = 0;
    lastScore = 0;
    birdState = 0;
    if (engine::GameObject* bird = GOBird.Get()) bird->GetWorld().Destroy(bird);
    // Emptied by hand, so that the test in StartGame finds no bird whenever the destruction takes
    // effect.
    GOBird = {};
}

}  // namespace Vorrendal
