/*
 * Moves a bubble that carries wings to a free cell when it is told to fly. A request starts the
 * flight at once or, during an active turn, waits for FlyAllToLocation; a random empty cell near
 * the bottom of the board is then chosen and claimed in the grid before the tween ends.
 * FlightEnded checks the landing, corrects it if needed and runs the turn-completion gate. With no
 * free cell the bubble is destroyed at the end of the frame instead. A shared registry of active
 * overlays lets IsAnyFlying report both flights and pending destructions.
 */
#include "game/board/BlockerFlyingBubble.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/frame/AnimationConstants.h"
#include "game/play/Bird.h"
#include "game/play/GameScroll.h"
#include "game/play/LevelGoal.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Flying bubble: ");

// The active overlays, in activation order.
std::vector<engine::Ref<BlockerFlyingBubble>>& Registry() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // files initialise their globals.
    static std::vector<engine::Ref<BlockerFlyingBubble>> active;
    return active;
}

// Only the first goal decides the kind of level; an absent level, an empty list or a null first
// goal counts as no match.
bool FirstGoalIs(const GameLogic& logic, LevelObjectiveType type) {
    return logic.levelInfo && !logic.levelInfo->Goals.empty() && logic.levelInfo->Goals[0] &&
           logic.levelInfo->Goals[0]->GetLevelType() == type;
}

std::string Shown(engine::Vec2 p) {
    std::string out = "(";
    out += std::to_string(p.x);
    out += ", ";
    out += std::to_string(p.y);
    out += ")";
    return out;
}

// A flight sequence still moving its bubble; the empty one of a new use is none.
bool IsRunning(const engine::Sequence& flight) {
    return flight.IsActive() && !flight.IsComplete() && flight.Duration() > 0;
}

}  // namespace

GameLogic* BlockerFlyingBubble::Logic() const { return gameLogic ? gameLogic.Get() : GameLogic::Instance.Get(); }

void BlockerFlyingBubble::OnActivated() {
    Bubble::OnActivated();
    if (!listening_) {
        EventManager::RegisterListener<EGameScrolledEvent>(this);
        listening_ = true;
    }
    currentAniamtion = engine::Sequence::Create();
    // The very first activation is the pool's pre-warm; the wings start idling from the next one.
    if (isInitializationCompleted)
        if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->SetAnimation(0, _Idle, true);
    // OnDeactivated leaves this set, so it marks the first activation of the object's whole life,
    // not of each use.
    isInitializationCompleted = true;
    Register();
}

void BlockerFlyingBubble::OnDeactivated() {
    Bubble::OnDeactivated();
    if (listening_) {
        EventManager::UnregisterListener<EGameScrolledEvent>(this);
        listening_ = false;
    }
    // Stopped before the object is reused, or the old tween could go on moving a bubble that now
    // belongs elsewhere.
    currentAniamtion.Kill();
    currentAniamtion = engine::Sequence();
    shouldFlyToNewLocation = false;
    isFlyingToNewLocation = false;
    // Clearing this also calls off a waiting DestroyAtEndOfFrame, which checks it when it wakes.
    destructionPending_ = false;
    Unregister();
}

void BlockerFlyingBubble::OnDestroyed() {
    if (listening_) EventManager::UnregisterListener<EGameScrolledEvent>(this);
    listening_ = false;
    Unregister();
}

void BlockerFlyingBubble::Register() {
    auto& active = Registry();
    // An overlay is listed once, however often it is activated.
    if (std::find(active.begin(), active.end(), engine::Ref<BlockerFlyingBubble>(this)) == active.end())
        active.emplace_back(this);
}

void BlockerFlyingBubble::Unregister() {
    auto& active = Registry();
    // Entries whose object is gone are swept out along with this one.
    std::erase_if(active, [this](const engine::Ref<BlockerFlyingBubble>& ref) {
        const BlockerFlyingBubble* wings = ref.Get();
        return !wings || wings == this;
    });
}

void BlockerFlyingBubble::sortingOrder(int order) {
    // The order is passed to the carried colour bubble, not to the wings; a carried bubble of
    // another family is left as it is.
    Bubble* bubble = attachedBubble.Get();
    if (ColorBubble* color = bubble ? bubble->colorBubble() : nullptr) color->sortingOrder(order);
}

void BlockerFlyingBubble::enableFlyToNewLocation() {
    shouldFlyToNewLocation = true;
    if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->SetAnimation(0, _Flying, true);
    const GameLogic* logic = Logic();
    // During a turn only the request is recorded, and FlyAllToLocation picks it up later. Outside
    // one, nothing needs waiting for.
    if (!logic || !logic->currentTurnActive) flyToNewLocation();
}

void BlockerFlyingBubble::FlyAllToLocation() {
    // A flight with nowhere to go runs the gate, which comes back here: walk a copy.
    const std::vector<engine::Ref<BlockerFlyingBubble>> snapshot = Registry();
    for (const auto& ref : snapshot) {
        // Each entry is resolved and tested again, because an earlier flight in this loop may have
        // changed or removed the later ones.
        BlockerFlyingBubble* wings = ref.Get();
        if (wings && wings->IsLiveForFrame() && wings->shouldFlyToNewLocation) wings->flyToNewLocation();
    }
}

// A bubble waiting to be destroyed counts as flying too, so a caller waiting for the board to
// settle also waits for the end of that frame.
bool BlockerFlyingBubble::IsAnyFlying() {
    for (const auto& ref : Registry())
        if (const BlockerFlyingBubble* wings = ref.Get();
            wings && wings->IsLiveForFrame() && (wings->isFlyingToNewLocation || wings->destructionPending_))
            return true;
    return false;
}

void BlockerFlyingBubble::flyToNewLocation() {
    if (isFlyingToNewLocation) return;
    // Cleared before anything else, so that when the gate below leads back to FlyAllToLocation
    // this overlay is not started again.
    shouldFlyToNewLocation = false;
    GameLogic* logic = Logic();
    if (!logic || !logic->level || !attachedBubble) {
        kLog.Warning("no board or bubble to fly; it stays");
        return;
    }
    const std::vector<LevelUtils::EmptyTileInfo> slots = getApprochableEmptySlots(*logic->level);
    engine::Log::Info("validSlots: " + std::to_string(slots.size()));
    if (!slots.empty()) {
        isFlyingToNewLocation = true;
        // The slot's grid cell matters as well as its position: a scroll later works out a new
        // position from the same row and column.
        currentFinalPosition = slots[engine::Random::Index(slots.size())];
        playAnimationToFinalPosition();
        return;
    }
    // This only schedules the destruction, but it marks it as pending first, so IsAnyFlying is
    // already true when the gate runs on the next line.
    destroyBubbleDelayed();
    logic->checkTurnCompletion();
}

// Finds the lowest row holding a bubble that is not marked as flying. For 12 rows the loop visits
// indices 11 down to 1; row 0 needs no visit because it is the result when nothing is found, as it
// is for an empty grid.
int BlockerFlyingBubble::_get_bottom_row(Level& level) {
    for (size_t i = level.Tiles.size(); i-- > 1;)
        for (const auto& cell : level.Tiles[i])
            if (const Bubble* b = cell.Get(); b && !b->isFlyingBubble) return b->Row;
    return 0;
}

std::vector<LevelUtils::EmptyTileInfo> BlockerFlyingBubble::getApprochableEmptySlots(Level& level) {
    std::vector<LevelUtils::EmptyTileInfo> slots;
    const GameLogic* logic = Logic();
    if (!logic) return slots;
    const int bottom = _get_bottom_row(level);
    // Searches the bottom row and up to kRowsSearched rows above it, both ends included, stopping
    // at row 0 near the top of the board.
    for (int i = std::max(0, bottom - kRowsSearched); i <= bottom; ++i) {
        if (static_cast<size_t>(i) >= level.Tiles.size()) break;
        const auto& cells = level.Tiles[static_cast<size_t>(i)];
        for (size_t j = 0; j < cells.size(); ++j) {
            if (!cells[j]) continue;
            // Only cells beside an occupied one qualify, so the bubble lands touching another. A
            // cell next to two bubbles can be listed twice, which makes it likelier to be drawn.
            const auto around = LevelUtils::GetEmptyNeighboursRelative(level, i, static_cast<int>(j), logic->layoutInfo);
            slots.insert(slots.end(), around.begin(), around.end());
        }
    }
    if (FirstGoalIs(*logic, LevelObjectiveType::BirdEscape)) checkValidBirdLevelPositions(slots);
    return slots;
}

void BlockerFlyingBubble::checkValidBirdLevelPositions(std::vector<LevelUtils::EmptyTileInfo>& list) {
    const GameLogic* logic = Logic();
    const Bird* bird = logic && logic->GOBird ? logic->GOBird->GetComponent<Bird>() : nullptr;
    // On a bird level, slots below height 0 and the bird's own cell are dropped. Without a bird
    // only the height test applies. The list may end up empty, which leads to the destruction
    // path.
    std::erase_if(list, [bird](const LevelUtils::EmptyTileInfo& slot) {
        return slot.Position.y < 0 || (bird && slot.Row == bird->row && slot.Column == bird->column);
    });
}

// Serves a first take-off, a retarget after a scroll and a correction after landing. Each starts a
// new tween from where the bubble is now and claims the target cell again, so repeating it for the
// same cell does no harm to the grid.
void BlockerFlyingBubble::playAnimationToFinalPosition() {
    GameLogic* logic = Logic();
    Bubble* bubble = attachedBubble.Get();
    Level* level = logic ? logic->level.get() : nullptr;
    if (!bubble || !level) {
        kLog.Warning("nothing to fly");
        isFlyingToNewLocation = false;
        return;
    }
    const LevelUtils::EmptyTileInfo target = currentFinalPosition;
    engine::Log::Info("Flying to new location " + Shown(target.Position));
    lastScrollHeight = engine::PrefsStore::Current().GetFloat(GameScroll::kScrolledHeightKey, 0);

    // A new flight takes the full duration. A retarget takes what is left: 0.2 s into a 0.5 s
    // flight gives a new one of 0.3 s, and another retarget 0.1 s later gives 0.2 s.
    float seconds = AnimationConstants::flyingBubbleFlyDuration;
    if (IsRunning(currentAniamtion)) {
        // A retarget keeps the flight's end where it was.
        seconds = std::max(0.0f, currentAniamtion.Duration() - currentAniamtion.Elapsed());
        // The old tween has to stop here, or two would pull the same bubble towards different
        // points.
        currentAniamtion.Kill();
    }
    if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->SetAnimation(0, _Flying, true);
    engine::Sequence flight = engine::Sequence::Create();
    flight.SetLink(GetGameObject());
    flight.Append(engine::Tween::Move(bubble->GetGameObject(), {target.Position.x, target.Position.y, 0}, seconds));
    flight.AppendCallback([self = PooledRef<BlockerFlyingBubble>(this)] {
        const PooledRef<BlockerFlyingBubble> wings = self;  // the flight may be cleared under this call
        if (BlockerFlyingBubble* w = wings.Get()) w->FlightEnded();
    });
    currentAniamtion = flight;

    // The bubble belongs to its new cell while it flies. Its old cell was freed when it lost its
    // hold; another winged bubble may have flown in since.
    if (level->GetTile(bubble->Row, bubble->Column) == bubble)
        level->Tiles[static_cast<size_t>(bubble->Row)][static_cast<size_t>(bubble->Column)].Reset();
    // The first row below the counted ones joins the grid, as for a landing shot.
    if (target.Row >= level->Rows) level->AddBottomRow();
    if (target.Row < 0 || static_cast<size_t>(target.Row) >= level->Tiles.size() || target.Column < 0 ||
        static_cast<size_t>(target.Column) >= level->Tiles[static_cast<size_t>(target.Row)].size()) {
        kLog.Warning("cell (" + std::to_string(target.Row) + ", " +
                     std::to_string(target.Column) + ") is outside the grid");
        return;
    }
    // The cell is taken at take-off, so another winged bubble searching during this flight no
    // longer finds it empty.
    level->Tiles[static_cast<size_t>(target.Row)][static_cast<size_t>(target.Column)] = bubble;
    // FlightEnded reads these to find the cell's centre, so they must name the target before the
    // tween finishes.
    bubble->Row = target.Row;
    bubble->Column = target.Column;
}

void BlockerFlyingBubble::FlightEnded() {
    kLog.Info("Animation completed");
    GameLogic* logic = Logic();
    Bubble* bubble = attachedBubble.Get();
    // Dropping the finished sequence makes a correction below count as a new flight with the full
    // duration.
    currentAniamtion = engine::Sequence();
    if (!logic || !logic->level || !bubble) {
        isFlyingToNewLocation = false;
        return;
    }
    Level& level = *logic->level;
    bubble->IsBeingDestroyed = false;
    const engine::GameObject* topLine = logic->GOTopLine ? logic->GOTopLine.Get() : level.topLine.Get();
    // The centre is worked out afresh from the grid cell, because the board may have moved since
    // the target position was stored.
    const engine::Vec3 centre =
        LevelUtils::getGamePositionFromGridPosition(bubble->Row, bubble->Column, logic->layoutInfo, topLine);
    engine::GameObject* object = bubble->GetGameObject();
    const engine::Vec3 at = object->Position();
    // The timer level's board creeps down all the time: a bubble off only in height is put in place.
    const bool timerLevel = FirstGoalIs(*logic, LevelObjectiveType::Timer);
    // A sideways error beyond kSettleDistance calls for another flight on every level, a vertical
    // one only off the timer level. isFlyingToNewLocation stays true meanwhile, so the turn still
    // sees a bubble in the air.
    if (std::abs(at.x - centre.x) > kSettleDistance || (!timerLevel && std::abs(at.y - centre.y) > kSettleDistance)) {
        kLog.Info("Correcting position");
        currentFinalPosition.Position = centre.XY();
        playAnimationToFinalPosition();
        return;
    }
    // Removes the height difference that was let through above.
    if (timerLevel) object->SetPosition(centre);
    if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->SetAnimation(0, _Idle, true);
    if (bubble->Row >= 0 && static_cast<size_t>(bubble->Row) < level.Tiles.size() && bubble->Column >= 0 &&
        static_cast<size_t>(bubble->Column) < level.Tiles[static_cast<size_t>(bubble->Row)].size())
        level.Tiles[static_cast<size_t>(bubble->Row)][static_cast<size_t>(bubble->Column)] = bubble;
    // Once settled, the bubble is part of the grid again and no longer one of the loose objects.
    std::erase(logic->floatingObjects, engine::Ref<engine::GameObject>(object));
    // Must come before the gate on the next line, as IsAnyFlying would otherwise still count this
    // landed bubble.
    isFlyingToNewLocation = false;
    logic->checkTurnCompletion();
    if (GameScroll* scroll = logic->gameScroll.Get()) scroll->PerformScroll();
}

void BlockerFlyingBubble::updateFlyLocationForScroll() {
    // Scroll events reach every active overlay; those at rest have no target to move.
    if (!isFlyingToNewLocation) return;
    const GameLogic* logic = Logic();
    if (!logic || !logic->level) return;
    const engine::GameObject* topLine = logic->GOTopLine ? logic->GOTopLine.Get() : logic->level->topLine.Get();
    // Row and column stay the same; only the world position is taken again, relative to the top
    // line after the scroll.
    currentFinalPosition.Position = LevelUtils::getGamePositionFromGridPosition(
                                        currentFinalPosition.Row, currentFinalPosition.Column, logic->layoutInfo, topLine)
                                        .XY();
    playAnimationToFinalPosition();
}

void BlockerFlyingBubble::HandleEvent(EGameScrolledEvent /*evt*/) { updateFlyLocationForScroll(); }

void BlockerFlyingBubble::destroyBubbleDelayed() {
    GameLogic* logic = Logic();
    // Checked before the pending flag is set: with no routine to clear it, the flag would keep
    // IsAnyFlying true.
    if (!logic || !logic->GetGameObject()->ActiveInHierarchy()) {
        kLog.Warning("no turn resolver to destroy the bubble");
        return;
    }
    destructionPending_ = true;
    // The resolver owns the wait: the wings go back to their pool in its course.
    logic->StartRoutine(DestroyAtEndOfFrame(this, attachedBubble.Get(), logic));
}

// Takes references rather than raw pointers, because the wings, the bubble or the resolver may be
// gone by the time the frame ends.
engine::Routine BlockerFlyingBubble::DestroyAtEndOfFrame(PooledRef<BlockerFlyingBubble> wings,
                                                         PooledRef<Bubble> bubble, engine::Ref<GameLogic> logic) {
    co_await engine::EndOfFrame();
    BlockerFlyingBubble* w = wings.Get();
    // Gone meanwhile with its bubble: whatever took them ran its own gate.
    if (!w || !w->destructionPending_) co_return;
    // Done while the wings still hold their bubble, since the call reaches the colour bubble
    // through them.
    w->sortingOrder(1);
    GameLogic* resolver = logic.Get();
    if (!resolver) co_return;
    resolver->destroyFlyingBubble(bubble.Get());
    w->destructionPending_ = false;  // in case the wings outlived their bubble
    // Runs after the flag is cleared, so this destruction no longer holds up the turn.
    resolver->checkTurnCompletion();
}

namespace {

// Folded, the wings breathe; flying, they flap.
void AddWingClips(engine::SkeletonAnimation& skeleton) {
    using engine::AnimationTrack;
    // Both clips end on the pose they start with, so they loop without a jump.
    skeleton.AddClip("Idle", 1.0f)
        .Track(AnimationTrack::Scale({{0, {0.8f, 0.9f, 1}}, {0.5f, {0.74f, 0.94f, 1}}, {1.0f, {0.8f, 0.9f, 1}}}));
    skeleton.AddClip("Flying", 0.5f)
        .Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {0.25f, {0.55f, 1.08f, 1}}, {0.5f, {1, 1, 1}}}))
        .Track(AnimationTrack::Position({{0, {0, 0, 0}}, {0.25f, {0, 0.05f, 0}}, {0.5f, {0, 0, 0}}}));
}

engine::GameObject* BuildWings() {
    engine::GameObject* root = BubbleTemplate::BuildBody("BlockerBubble_FlyingBubble", "blocker/FlyingBubble",
                                                         BubbleTemplate::Body::Overlay);
    engine::GameObject* look = root->GetChild(0);
    // The skeleton draws the wings and moves them; drawn under every bubble, only their tips
    // show beside the bubble they carry.
    look->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    // Smaller than the bubble it lies under, so that the wings do not stand out too far.
    look->SetLocalScale({0.72f, 0.72f, 1});
    auto* skeleton = look->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetSprite("blocker/FlyingBubble");
    skeleton->SetSortingOrder(0);
    AddWingClips(*skeleton);
    auto* wings = root->AddComponent<BlockerFlyingBubble>();
    wings->Type = BlockerBubbleType::FlyingBubble;
    wings->animator = skeleton;
    // Clips are fetched by name, so AddWingClips has to run first and the names must match its
    // own.
    wings->_Idle = skeleton->Clip("Idle");
    wings->_Flying = skeleton->Clip("Flying");
    return root;
}

}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Blocker/FlyingBubble", BuildWings);

}  // namespace Vorrendal
