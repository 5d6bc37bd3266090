/*
 * Turns a press, drag and release into an aimed shot. Update reads the pointer, HandleTouchMove
 * turns it into a direction, ShowLine and configureLine draw the aim, and HandleTouchUp hands the
 * result to PlayerBubbles. The geometry sits in const methods: TraceWalk bounces a ray off the
 * walls until it meets a landing place and returns a Walk, which raycast and the Apply methods
 * copy into members. Release reads those members rather than casting again, so it shoots along the
 * aim last stored. PredictAim runs the same walk without drawing or storing it.
 */
#include "game/play/Shooter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/ObjectPool.h"
#include "game/board/Sidewalls.h"
#include "game/board/TopBound.h"
#include "game/play/Bird.h"
#include "game/play/Chef.h"
#include "game/play/FixedAspectRatio.h"
#include "game/play/GameScreen.h"
#include "game/play/GameScroll.h"
#include "game/play/IGBBubble.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/PredictionBubble.h"

namespace Vorrendal {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kTopBarFadeSeconds = 0.4f;
constexpr float kTopBarAimingAlpha = 0.2f;

// Output is cut at 95 characters by snprintf, so huge coordinates shorten the text instead of
// overrunning the buffer.
std::string PointText(engine::Vec3 p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buffer;
}

// Sorts a hit by the components on the object itself. Bubble is tested first, and one outside the
// grid, such as a bubble in flight, counts as Other, so it does not stop a cast the way a grid
// bubble does.
Shooter::HitKind KindOf(const engine::RaycastHit2D& hit) {
    const engine::GameObject* object = hit.GetGameObject();
    if (!object) return Shooter::HitKind::Other;
    if (Bubble* bubble = object->GetComponent<Bubble>()) {
        return bubble->isPresentInGrid() ? Shooter::HitKind::GridBubble : Shooter::HitKind::Other;
    }
    if (object->GetComponent<Sidewalls>()) return Shooter::HitKind::Wall;
    if (object->GetComponent<TopBound>()) return Shooter::HitKind::Top;
    return Shooter::HitKind::Other;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pure rules

int Shooter::ChooseCastResult(const std::vector<HitKind>& kinds) {
    // CastOnce reads -1 as "nothing hit"; any other result is a valid index into the list.
    if (kinds.empty()) return -1;
    // With nothing but Other hits the first one is chosen, and TraceWalk then ends the walk by its
    // top-row rule.
    int result = 0;
    // The first grid bubble or top line settles the choice; until one turns up, the latest wall is
    // remembered. {Other, Wall, GridBubble} leaves the loop with 2, and the rule for three hits
    // then changes it to 1.
    for (size_t i = 0; i < kinds.size(); ++i) {
        const HitKind k = kinds[i];
        if (k == HitKind::GridBubble || k == HitKind::Top) {
            result = static_cast<int>(i);
            break;
        }
        if (k == HitKind::Wall) result = static_cast<int>(i);
    }
    // A cast of three whose middle hit is a wall ends on that wall, whatever lies past it.
    if (kinds.size() == 3 && kinds[1] == HitKind::Wall) result = 1;
    return result;
}

// Angle from the positive x axis in degrees, 0 to 180. The sign of y is lost in acos: (0, 1) gives
// 90, and (1, 1) and (1, -1) both give 45. A vector of almost no length gives 0 instead of a
// division by zero.
float Shooter::AimAngle(engine::Vec2 d) {
    const float norms = std::sqrt(1.0f * (d.x * d.x + d.y * d.y));
    if (norms < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN, hence the
    // clamp.
    return std::acos(std::clamp(d.x / norms, -1.0f, 1.0f)) * kRadiansToDegrees;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void Shooter::Initialize(float /*height*/, ScreenLayoutInfo layout, std::shared_ptr<Vorrendal::Level> lvl,
                         LevelObjectiveType levelObjective) {
    // Must be stored before MoreInitialization, which sizes the ring slots from the level's row
    // count.
    level = std::move(lvl);
    layoutInfo = layout;
    isTimerLevel = levelObjective == LevelObjectiveType::Timer;
    isBirdEscapeLevel = levelObjective == LevelObjectiveType::BirdEscape;
    MoreInitialization();
}

void Shooter::MoreInitialization() {
    mainCamera = engine::Camera::Main();
    gameLogic = GetGameObject()->GetWorld().FindObjectOfType<GameLogic>();
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetWidthMultiplier(0.25f);
    // A restart initialises again: one registration only.
    EventManager::UnregisterListener<ETurnCompletedEvent>(this);
    EventManager::RegisterListener<ETurnCompletedEvent>(this);
    // The ring slots: the level's rows and a hundred more, 11 and 10 wide.
    resetAOEAnimators();
    // The rings went back to the pool in the call above; clearing first would drop the references
    // needed to return them.
    gridAOEAnimator.clear();
    const int rows = (level ? level->Rows : 0) + 100;
    gridAOEAnimator.resize(static_cast<size_t>(rows));
    // Even rows get 11 slots and odd rows 10. A level of 12 rows gives 112 rows of slots, and
    // without a level there are 100.
    for (int r = 0; r < rows; ++r) gridAOEAnimator[static_cast<size_t>(r)].resize((r & 1) ? 10 : 11);
}

// Matches the registration in MoreInitialization, so events are not sent to a destroyed shooter.
void Shooter::OnDestroyed() { EventManager::UnregisterListener<ETurnCompletedEvent>(this); }

// Update does nothing while the flag is false, so the end of a turn is what lets the player aim
// again.
void Shooter::HandleEvent(ETurnCompletedEvent /*evt*/) { isInputEnabled = true; }

// Drops the press without shooting. If the pointer stays down, Update still passes its moves on,
// but HandleTouchMove ignores them until a new press sets isUserPressing.
void Shooter::Interupt() {
    isUserPressing = false;
    HideLine();
}

// Sets isUserPressing but not isMouseDown, so Update will pass on the release that follows but not
// the moves before it.
void Shooter::HandleTouchDown() {
    TouchEvent.Raise();
    isUserPressing = true;
}

// ---------------------------------------------------------------------------------------------
// Per-frame input

engine::Vec3 Shooter::LauncherPoint() const {
    // The drawn path starts at this point, on the z = 0 plane. Aim directions are measured from
    // the shooter's own position instead, so moving the pivot shifts the path's start but not its
    // angle.
    const engine::GameObject* pivot = primaryBubblePivot.Get();
    const engine::Vec3 p = pivot ? pivot->Position() : GetGameObject()->Position();
    return {p.x, p.y, 0};
}

engine::Vec3 Shooter::ScreenToWorld(engine::Vec2 s) const {
    const engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::Main();
    // Without a camera the screen coordinates are returned unchanged as world coordinates.
    if (!camera) return {s.x, s.y, 0};
    const engine::Vec3 w = camera->ScreenToWorldPoint({s.x, s.y, 0});
    return {w.x, w.y, 0};
}

bool Shooter::IsPressOnUiControl(engine::Vec2 screenPoint) const {
    engine::GameObject* hit = engine::ui::UiSystem::HitTest(GetGameObject()->GetWorld(), screenPoint);
    if (!hit) return false;
    // A greyed-out button does not take the press; anything else that is hit does.
    if (const auto* button = hit->GetComponentInParent<engine::ui::Button>()) return button->IsInteractable();
    return true;
}

void Shooter::Update() {
    // This check comes before the timer scroll handling, so disabled input also leaves the scroll
    // as it is.
    if (!isInputEnabled) return;
    Vorrendal::GameScreen* screen = GameScreen.Get();
    GameLogic* logic = gameLogic.Get();
    GameScroll* scroll = screen ? screen->GameScroll.Get() : nullptr;
    // On timer levels the board's scroll follows the right to shoot: it is stopped here and
    // started again below. Both calls look at isScrollDisabled first, so neither is repeated once
    // the scroll is in the wanted state.
    if (!screen || !screen->CanPlayerShoot()) {
        if (isTimerLevel && scroll && !scroll->isScrollDisabled && screen) screen->stopTimerScroll();
        return;
    }
    if (isTimerLevel && scroll && scroll->isScrollDisabled && logic && !logic->gameHasEnded)
        screen->startTimerScrolling();

    bool pressed = false, released = false, held = false;
    engine::Vec2 s;
    // Touch takes precedence over the mouse, and only the first finger counts.
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        s = touch.position;
        pressed = touch.phase == engine::TouchPhase::Began;
        released = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled;
        // Covers a moving finger as well as a resting one, so the aim is refreshed on timer levels
        // even when the finger is still.
        held = !pressed && !released;
    } else {
        s = engine::Input::MousePosition();
        pressed = engine::Input::GetMouseButtonDown(0);
        released = engine::Input::GetMouseButtonUp(0);
        held = !pressed && !released && engine::Input::GetMouseButton(0);
    }
    const float launcherY = LauncherPoint().y;
    const engine::Vec3 w = ScreenToWorld(s);

    if (pressed) {
        // A press counts only at or above the launcher's height and off the UI controls. One that
        // is refused sets no flag, so its later moves and release are ignored too.
        if (w.y >= launcherY && !IsPressOnUiControl(s)) {
            isMouseDown = true;
            firstMovePending_ = true;
            TouchEvent.Raise();
            isUserPressing = true;
        }
        return;
    }
    if (released) {
        // Either flag is enough, because HandleTouchDown sets only isUserPressing.
        if (!isMouseDown && !isUserPressing) return;
        isMouseDown = false;
        HandleTouchUp();
        return;
    }
    if (held && isMouseDown) {
        if (w.y >= launcherY) {
            HandleTouchMove(s);
        } else {
            // Dragging below the launcher cancels the aim for the rest of this press: moving back
            // up does not resume it. The release still reaches HandleTouchUp, which returns early
            // when the line is hidden and no bubble is tapped.
            isMouseDown = false;
            HideLine();
        }
    }
}

void Shooter::HandleTouchMove(engine::Vec2 s) {
    GameLogic* logic = gameLogic.Get();
    if (logic && logic->gameHasEnded) {
        HideLine();
        return;
    }
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    if (queue && queue->spawningNextBubbles) return;
    if (!isUserPressing) return;
    // The first move of a press counts wherever it is, so a second click on the spot just aimed
    // at still aims; later moves keep the threshold, except on timer levels, where the board moves.
    if (!isTimerLevel && !firstMovePending_ && engine::Distance(s, previousTouchLocation) < kMoveThreshold) return;
    if (logic && logic->currentTurnActive) return;
    // Cleared only after the checks above, so a move refused while a turn is running does not use
    // up the first move's exemption from the threshold.
    firstMovePending_ = false;

    previousTouchLocation = s;
    const engine::Vec3 w = ScreenToWorld(s);
    engine::Vec3 delta = w - GetGameObject()->Position();
    delta.z = w.z - GetGameObject()->Position().z;
    const float length = delta.Length();
    // A pointer exactly on the shooter gives a zero vector instead of a division by zero.
    const engine::Vec3 unit = length > 0 ? delta / length : engine::Vec3{};
    const engine::Vec2 d{unit.x, unit.y};
    // Hiding the line also withholds the shot, since a release with the line hidden does nothing
    // unless a bubble is tapped.
    if (!IsAngleAccepted(d, MaxAngle)) {
        HideLine();
        return;
    }

    const engine::Vec2 origin = GetGameObject()->Position().XY();
    if (const auto hit = engine::Physics2D::Raycast(origin, d)) {
        if (const engine::GameObject* object = hit->GetGameObject();
            object && (object->Layer() == "Wall" || object->Layer() == "Bubble")) {
            // Arms the shot and stores its direction together. If the first hit is on another
            // layer, or there is none, the previous direction stays and ShowLine draws that one
            // again.
            hitDetected = true;
            hitPoint = hit->point;
            shootDir = d;
        }
    }
    ShowLine();

    if (BoosterLoaded(static_cast<int>(IGBBubbleType::TapAndBlast))) {
        // The zero direction makes this a probe of the pointer's own position, not a cast along
        // the aim.
        const auto under = engine::Physics2D::Raycast(w.XY(), {0, 0});
        if (under) {
            // Only a bubble in its own cell is a target: the loaded booster and the queue sit on
            // colliders of their own.
            const engine::GameObject* object = under->GetGameObject();
            Bubble* bubble = object ? object->GetComponent<Bubble>() : nullptr;
            const bool inCell = bubble && level && level->GetTile(bubble->Row, bubble->Column) == bubble;
            // Anything other than a bubble in its cell clears the target, while a pointer over no
            // collider at all keeps the earlier one.
            tappedBubble = inCell ? bubble : nullptr;
        }
    }
}

// A missing queue and an empty booster slot both read as not loaded.
bool Shooter::BoosterLoaded(int type) const {
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    return queue && queue->inGameBoosterType && static_cast<int>(*queue->inGameBoosterType) == type;
}

// ---------------------------------------------------------------------------------------------
// The line

void Shooter::ShowLine() {
    // This booster picks its target by pointing, so no line is drawn and lineHidden is left alone;
    // HandleTouchUp lets its release through by looking at tappedBubble.
    if (BoosterLoaded(static_cast<int>(IGBBubbleType::TapAndBlast))) return;
    Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    // ShowLine runs on each accepted move, so the animations and the fade start only on the change
    // from hidden to shown; otherwise every move would restart them.
    if (lineHidden) {
        if (queue) queue->animateIfIGBEquipped(IGBBubble::IGBBubbleAnimationType::aiming);
        if (Vorrendal::Chef* chef = Chef.Get()) chef->PlayAimingAnimation();
        if (FixedAspectRatio::TopBarFade)
            if (engine::ui::CanvasGroup* bar = HUDtopBar.Get()) {
                // Ends a fade still running the other way, which would otherwise keep writing the
                // same alpha. The new fade starts from the alpha reached so far.
                engine::Tween::KillTweensOf(bar);
                engine::Tween::To<float>([bar] { return bar->Alpha(); }, [bar](float a) { bar->SetAlpha(a); },
                                         kTopBarAimingAlpha, kTopBarFadeSeconds)
                    .SetTarget(bar);
            }
    }
    listLinePoints.clear();
    listLinePoints.push_back(LauncherPoint());
    SetGhostVisible(true);
    if (queue)
        if (engine::GameObject* ghost = GOPredictionBubble.Get())
            if (auto* tint = ghost->GetComponent<PredictionBubble>()) {
                // During a swap the ghost is set up from the secondary bubble rather than from
                // currentBubble.
                Bubble* inPlay = queue->swappingBubbles ? queue->secondaryBubble.Get() : queue->currentBubble.Get();
                tint->setupForBubble(inPlay ? inPlay->GetGameObject() : nullptr, lineRenderer.Get());
            }
    // Must be set before configureLine: a walk that hits its cast limit calls HideLine from there,
    // and setting the flag afterwards would mark a switched-off line as shown.
    lineHidden = false;
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);
    configureLine();
}

void Shooter::configureLine() {
    // Cleared for every new aim, as a leftover true would mark the next shot as a top-row shot;
    // ApplyTopRow sets it again.
    isShootingTopRow = false;
    if (listLinePoints.size() > 1) listLinePoints.resize(1);
    // Hook and Beam aim with casts of their own and show no ghost bubble; everything else uses the
    // bouncing walk.
    if (BoosterLoaded(static_cast<int>(IGBBubbleType::Hook))) {
        SetGhostVisible(false);
        raycastHook();
    } else if (BoosterLoaded(static_cast<int>(IGBBubbleType::Beam))) {
        SetGhostVisible(false);
        raycastBeamBooster();
    } else {
        raycast();
    }
}

// May be called repeatedly: the idle animations and the fade back to full alpha run only if the
// line was showing, while the bird, ghost, line and rings are reset each time.
void Shooter::HideLine() {
    if (!lineHidden) {
        if (Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get())
            queue->animateIfIGBEquipped(IGBBubble::IGBBubbleAnimationType::idle);
        const GameLogic* logic = gameLogic.Get();
        // Once the game has ended the chef is not sent back to idle, so whatever animation is
        // playing then is left alone.
        if (Vorrendal::Chef* chef = Chef.Get(); chef && !(logic && logic->gameHasEnded)) chef->PlayIdleAnimation();
        if (FixedAspectRatio::TopBarFade)
            if (engine::ui::CanvasGroup* bar = HUDtopBar.Get()) {
                engine::Tween::KillTweensOf(bar);
                engine::Tween::To<float>([bar] { return bar->Alpha(); }, [bar](float a) { bar->SetAlpha(a); }, 1.0f,
                                         kTopBarFadeSeconds)
                    .SetTarget(bar);
            }
    }
    if (isBirdEscapeLevel)
        if (const GameLogic* logic = gameLogic.Get(); logic && logic->GOBird)
            if (Bird* bird = logic->GOBird->GetComponent<Bird>()) bird->SetTransparent(false);
    SetGhostVisible(false);
    lineHidden = true;
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(false);
    resetAOEAnimators();
}

void Shooter::SetGhostVisible(bool visible) {
    if (engine::GameObject* ghost = GOPredictionBubble.Get()) ghost->SetActive(visible);
}

void Shooter::MoveGhost(engine::Vec2 position) {
    if (engine::GameObject* ghost = GOPredictionBubble.Get()) ghost->SetPosition({position.x, position.y, 0});
}

void Shooter::WriteLine() {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPoints(listLinePoints);
}

void Shooter::resetAOEAnimators() {
    drawnPreview_.reset();
    ObjectPool* pool = AOEAnimationPool.Get();
    for (auto& row : gridAOEAnimator)
        for (auto& slot : row) {
            if (engine::GameObject* ring = slot.Get(); ring && pool) pool->ReturnObject(ring);
            // Emptied even when there is no pool, so a later reset cannot return the same ring
            // twice.
            slot = {};
        }
}

// ---------------------------------------------------------------------------------------------
// The aim walk

std::optional<LevelUtils::EmptyTileInfo> Shooter::ChooseLanding(const std::vector<LevelUtils::EmptyTileInfo>& candidates,
                                                                engine::Vec2 contact, float tileHeight) {
    // Starting at one tile height makes that the limit: a cell that far away or farther is
    // refused. With a height of 1 and distances 1.0, 0.7, 0.4 and 0.4, the third cell wins, since
    // a tie keeps the earlier one. Negative rows are skipped.
    float best = tileHeight;
    std::optional<LevelUtils::EmptyTileInfo> taken;
    for (const auto& c : candidates) {
        const float d = engine::Distance(contact, c.Position);
        if (d < best && c.Row >= 0) {
            best = d;
            taken = c;
        }
    }
    return taken;
}

std::optional<LevelUtils::EmptyTileInfo> Shooter::PredictLanding(Bubble* bubble, engine::Vec2 contact) const {
    if (!bubble || !level) return std::nullopt;
    // Only empty neighbours of the bubble that was hit are candidates, so the result is empty when
    // they are all taken or too far from the contact.
    return ChooseLanding(LevelUtils::GetEmptyNeighboursRelative(*level, bubble->Row, bubble->Column, layoutInfo),
                         contact, layoutInfo.TileHeight);
}

std::optional<Shooter::Cast> Shooter::CastOnce(engine::Vec3 from, engine::Vec2 direction, size_t pathLength) const {
    // The path holds the launcher point plus one point per wall hit, so its length tells the side.
    // Aimed at (0.6, 0.8), the first cast has length 1 and goes as aimed, the second has length 2
    // and goes (-0.6, 0.8), and the third goes as aimed again.
    const bool mirrored = pathLength % 2 == 0;
    const engine::Vec2 dir{mirrored ? -direction.x : direction.x, direction.y};
    const auto hits = engine::Physics2D::RaycastAll(from.XY(), dir);
    std::vector<HitKind> kinds;
    kinds.reserve(hits.size());
    // Kept in step with hits, so the chosen index fits both lists.
    for (const auto& h : hits) kinds.push_back(KindOf(h));
    const int chosen = ChooseCastResult(kinds);
    if (chosen < 0) return std::nullopt;
    return Cast{hits[static_cast<size_t>(chosen)], kinds[static_cast<size_t>(chosen)]};
}

Shooter::Walk Shooter::TraceWalk(engine::Vec2 direction) const {
    Walk walk;
    walk.path.push_back(LauncherPoint());
    for (int casts = 0;; ++casts) {
        // Bounds the loop, because a nearly level aim could bounce between the side walls a great
        // many times.
        if (casts >= kMaxCasts) {
            walk.end = Walk::End::Capped;
            return walk;
        }
        const auto cast = CastOnce(walk.path.back(), direction, walk.path.size());
        // A cast that meets nothing leaves the end kind at its initial value, so raycast applies
        // no landing and PredictAim gives no answer.
        if (!cast) return walk;
        const engine::RaycastHit2D& hit = cast->hit;
        const engine::Vec3 contact{hit.centroid.x, hit.centroid.y, 0};
        walk.path.push_back(contact);
        const HitKind kind = cast->kind;
        // The contact just added is where the next cast starts, and the longer path flips that
        // cast's horizontal direction.
        if (kind == HitKind::Wall) continue;
        if (kind == HitKind::GridBubble) {
            walk.end = Walk::End::Bubble;
            Bubble* bubble = hit.GetComponent<Bubble>();
            walk.bubble = bubble;
            walk.cell = PredictLanding(bubble, contact.XY());
            if (!walk.cell) {
                // With no free cell near the contact, the walk reuses the last predicted cell
                // along with the bubble it was found by, and moves the path's end onto that cell
                // so line and ghost agree.
                if (previousPredictionEmptyTile) {
                    walk.usedFallback = true;
                    walk.cell = previousPredictionEmptyTile;
                    walk.bubble = lastCollidedBubble;
                    walk.path.back() = {walk.cell->Position.x, walk.cell->Position.y, 0};
                } else {
                    walk.nowhere = true;
                    // Takes the contact off again, so the path ends at the last wall or the
                    // launcher. The bubble stays recorded although there is no cell.
                    walk.path.pop_back();
                }
            }
            return walk;
        }
        // The top line (or whatever else ended the walk): the top-row rule.
        walk.end = Walk::End::Top;
        const GameLogic* logic = gameLogic.Get();
        const engine::GameObject* topLine = logic ? logic->GOTopLine.Get() : nullptr;
        if (!topLine && level) topLine = level->topLine.Get();
        LevelUtils::EmptyTileInfo cell =
            LevelUtils::getEmptyTileInfoFromGamePosition({contact.x, contact.y - 0.25f, 0}, layoutInfo, topLine);
        // If the cell in row 0 is taken, the shot moves one column towards the contact's side.
        // With column 10 taken and the contact right of its centre, it becomes 11, which is
        // outside a row 11 wide; column 0 can likewise become -1.
        if (level && level->GetTile(0, cell.Column)) {
            cell.Column += contact.x > cell.Position.x ? 1 : -1;
            cell.Position = LevelUtils::getGamePositionFromGridPosition(0, cell.Column, layoutInfo, topLine).XY();
            const int width = level->evenWidth;
            walk.ghostOutsideRow = cell.Column < 0 || cell.Column >= width;
        }
        walk.cell = cell;
        return walk;
    }
}

void Shooter::raycast() {
    const Walk walk = TraceWalk(shootDir);
    if (walk.end == Walk::End::Capped) {
        engine::Log::Warning("Aim walk stopped after 32 casts");
        // Hiding the line means this aim cannot be released as a normal shot.
        HideLine();
        return;
    }
    // Refilled only when the walk ends on a bubble. An aim at the top row leaves it empty, which
    // HandleTouchUp uses to hold back a RainbowBubble or ColorBomb.
    collidedBubbles.clear();
    listLinePoints = walk.path;
    if (walk.end == Walk::End::Bubble) ApplyBubbleHit(walk);
    if (walk.end == Walk::End::Top) ApplyTopRow(walk);
    // A single point makes no line, so the renderer is not given one.
    if (walk.path.size() > 1) WriteLine();
}

void Shooter::ApplyBubbleHit(const Walk& walk) {
    // Added even when there is no landing cell, so the release still knows which bubble was
    // touched.
    collidedBubbles.push_back(walk.bubble);
    predictionEmptyTile = walk.cell;
    if (walk.nowhere) {
        engine::Log::Info("Nowhere to go " + PointText(listLinePoints.back()));
        resetAOEAnimators();
        return;
    }
    if (!walk.cell) return;
    const LevelUtils::EmptyTileInfo cell = *walk.cell;
    MoveGhost(cell.Position);
    ShowPreviewsForCell(cell);
    // The bird turns transparent only while the predicted cell is its own, and solid again as soon
    // as the aim moves elsewhere.
    if (isBirdEscapeLevel)
        if (const GameLogic* logic = gameLogic.Get(); logic && logic->GOBird)
            if (Bird* bird = logic->GOBird->GetComponent<Bird>())
                bird->SetTransparent(bird->row == cell.Row && bird->column == cell.Column);
    // Keeps the cell and the bubble that led to it as a pair for TraceWalk's fallback. Reaching
    // the same cell through another bubble keeps the first pair.
    if (!previousPredictionEmptyTile || previousPredictionEmptyTile->Row != cell.Row ||
        previousPredictionEmptyTile->Column != cell.Column) {
        previousPredictionEmptyTile = cell;
        lastCollidedBubble = collidedBubbles.empty() ? engine::Ref<Bubble>{} : collidedBubbles.front();
    }
}

void Shooter::ApplyTopRow(const Walk& walk) {
    isShootingTopRow = true;
    previousCollidedBubbles.clear();
    if (!walk.cell) return;
    MoveGhost(walk.cell->Position);
    // At the row's ends the neighbour column is outside the row: no ghost; the resolver still
    // places the shot in row 0.
    if (walk.ghostOutsideRow) SetGhostVisible(false);
    ShowPreviewsForTopRow(*walk.cell);
}

// Applies the height and angle limits of a real aim and changes no member. The walk may still fall
// back on the last predicted cell, so the answer can depend on earlier aiming.
std::optional<Shooter::AimPrediction> Shooter::PredictAim(engine::Vec2 screenPoint) const {
    const engine::Vec3 w = ScreenToWorld(screenPoint);
    if (w.y < LauncherPoint().y) return std::nullopt;
    engine::Vec3 delta = w - GetGameObject()->Position();
    const float length = delta.Length();
    if (length <= 0) return std::nullopt;
    const engine::Vec2 d{delta.x / length, delta.y / length};
    if (!IsAngleAccepted(d, MaxAngle)) return std::nullopt;
    const auto hit = engine::Physics2D::Raycast(GetGameObject()->Position().XY(), d);
    const engine::GameObject* object = hit ? hit->GetGameObject() : nullptr;
    // Stricter than HandleTouchMove, which would carry on with its previous direction here.
    if (!object || (object->Layer() != "Wall" && object->Layer() != "Bubble")) return std::nullopt;
    const Walk walk = TraceWalk(d);
    if (walk.end == Walk::End::Capped || walk.end == Walk::End::None) return std::nullopt;
    AimPrediction out;
    out.path = walk.path;
    out.topRow = walk.end == Walk::End::Top;
    // Can be empty even in a returned prediction, when a bubble is hit but no cell is free and
    // there is no earlier one to reuse.
    out.cell = walk.cell;
    out.touched = walk.bubble;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Release

void Shooter::HandleTouchUp() {
    TouchEvent.Raise();
    isUserPressing = false;
    // A hidden line means the aim was refused or cancelled. A tapped bubble is the exception,
    // because TapAndBlast shows no line.
    if (lineHidden && !tappedBubble) return;
    if (hitDetected) {
        // Used up by this release even if the shot is held back below, so the next one needs a
        // fresh aim.
        hitDetected = false;
        const std::vector<engine::Vec3> path = listLinePoints;
        Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
        const bool beam = BoosterLoaded(static_cast<int>(IGBBubbleType::Beam));
        const bool hook = BoosterLoaded(static_cast<int>(IGBBubbleType::Hook));
        const bool tap = BoosterLoaded(static_cast<int>(IGBBubbleType::TapAndBlast));
        bool shoot = true;
        // These boosters need a bubble to act on, so they are not fired when the aim touched none.
        if (beam || BoosterLoaded(static_cast<int>(IGBBubbleType::RainbowBubble)) ||
            BoosterLoaded(static_cast<int>(IGBBubbleType::ColorBomb)))
            shoot = !collidedBubbles.empty();
        if (hook) shoot = static_cast<bool>(predictedHookBubble);
        if (shoot && queue) {
            // Hook and TapAndBlast replace the walk's list, so the queue receives just their one
            // target.
            if (hook) collidedBubbles = {predictedHookBubble};
            if (tap) collidedBubbles = {tappedBubble};
            std::vector<Bubble*> touched;
            // References whose bubble no longer exists are dropped, so the queue gets no null
            // pointers.
            for (const auto& b : collidedBubbles)
                if (Bubble* bubble = b.Get()) touched.push_back(bubble);
            queue->ShootBubble(shootDir, hitPoint, path, touched, isShootingTopRow);
            if (beam) queue->OnIGBBubbleUsed();
            if (tap) {
                queue->OnIGBBubbleUsed();
                // A target left set would let a later release through the hidden-line check at the
                // top.
                tappedBubble = {};
            }
        }
    }
    // Runs whether or not a shot went out, so the ghost, line and preview rings do not outlast the
    // press.
    HideLine();
}

}  // namespace Vorrendal
