/*
 * Moves the parent object of a level's bubbles up and down, and keeps the backdrop, the bottom
 * line, the bird and the input lock in step with it. SetGameInfo has to come first, because row
 * distances and the goal type are read from what it stores. prepareLevelStartScroll then drops the
 * board out of place, and playLevelStartScroll brings it back and hands over to FlyInEnded. After
 * that, turn ends arrive through UpdateScroll, while timer levels sink a little on each Update.
 * Both work through ScrollLevel, which either moves the grid or passes a small board to
 * FixBubblePositions.
 */
#include "game/play/GameScroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Bubble.h"
#include "game/board/EventRecords.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/ScreenLayoutInfo.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/EventManager.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/Helper.h"
#include "game/play/Bird.h"
#include "game/play/FixedAspectRatio.h"
#include "game/play/GameScreen.h"
#include "game/play/LevelGoal.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Scroll: ");

// A missing goal counts as no match, so callers can pass levelObjective even when the level has no
// goals.
bool GoalIs(const std::shared_ptr<LevelGoal>& goal, LevelObjectiveType type) {
    return goal && goal->GetLevelType() == type;
}

// Adds one step to the sequence that shifts both anchors by the same fraction of the parent, so
// the view travels without being stretched; {0, 1} is one full parent height. Without a view, an
// equally long pause takes its place, so callbacks appended later still run at the expected time.
void MoveAnchorsBy(engine::Sequence& sequence, engine::ui::RectTransform* view, engine::Vec2 by, float seconds) {
    if (!view) {
        sequence.AppendInterval(seconds);
        return;
    }
    engine::Ref<engine::ui::RectTransform> ref(view);
    auto lower = engine::Tween::By<engine::Vec2>(
        [ref] { return ref ? ref->AnchorMin() : engine::Vec2{}; },
        [ref](engine::Vec2 v) {
            if (ref) ref->SetAnchorMin(v);
        },
        by, seconds);
    auto upper = engine::Tween::By<engine::Vec2>(
        [ref] { return ref ? ref->AnchorMax() : engine::Vec2{}; },
        [ref](engine::Vec2 v) {
            if (ref) ref->SetAnchorMax(v);
        },
        by, seconds);
    lower.SetLink(view->GetGameObject());
    upper.SetLink(view->GetGameObject());
    // Join runs the second tween alongside the first. Appending both would double the time and
    // stretch the view in between.
    sequence.Append(lower).Join(upper);
}

}  // namespace

float GameScroll::RowStep() const { return LevelUtils::getHeightOffset(tileHeight, tileHeight * 0.5f); }

void GameScroll::Unlock() const {
    if (GameScreen* screen = gameScreen.Get()) screen->UnlockInput();
}

void GameScroll::UnlockWhenMoved(float seconds) {
    engine::Ref<GameScroll> self(this);
    auto sequence = engine::Sequence::Create();
    sequence.AppendInterval(seconds).AppendCallback([self] {
        if (!self) return;
        self->Unlock();
        self->raiseGameScrolledEvent();
    });
    sequence.SetLink(GetGameObject());
}

void GameScroll::SetGameInfo(std::shared_ptr<Level> lvl, float tileH, std::vector<std::vector<engine::Vec2>> positions,
                             engine::GameObject* line, GameLogic* _gameLogic) {
    engine::Log::Info("Game scroll set game info");
    level = std::move(lvl);
    tileHeight = tileH;
    tilePositions = std::move(positions);
    topLine = line;
    gameLogic = _gameLogic;
    // Cleared first so that a level without goals does not keep the previous level's objective.
    // Where there are several goals, the first one decides the level type.
    levelObjective = nullptr;
    if (_gameLogic && _gameLogic->levelInfo && !_gameLogic->levelInfo->Goals.empty())
        levelObjective = _gameLogic->levelInfo->Goals.front();
    isTimerLevel = GoalIs(levelObjective, LevelObjectiveType::Timer);
    // The cast relies on the type check one line above. A Speed of 40 gives -0.04 rows per frame,
    // so the board sinks one row in 25 frames.
    if (isTimerLevel) timerLevelSpeed = static_cast<float>(static_cast<TimerGoal&>(*levelObjective).Speed) * -0.001f;
    // The fly-in rests a timer board's lowest row just below the top of the view; the board is
    // dropped whenever cleared rows leave it hanging above that edge.
    engine::Camera* camera = cameraMain ? cameraMain.Get() : engine::Camera::Main();
    if (isTimerLevel && camera && ScrollLevelPosition)
        ScrollLevelPosition->SetPosition({0, camera->GetGameObject()->Position().y + camera->OrthographicSize(), 0});
    // The total lives in the preferences and outlasts a level, so each new one has to start again
    // from zero.
    engine::PrefsStore::Current().SetFloat(kScrolledHeightKey, 0);
}

Bubble* GameScroll::LowestBubble() const {
    if (!level) return nullptr;
    Bubble* lowest = nullptr;
    for (const auto& row : level->Tiles)
        for (const auto& tile : row) {
            Bubble* bubble = tile.Get();
            if (bubble && (!lowest || bubble->Row > lowest->Row)) lowest = bubble;
        }
    return lowest;
}

void GameScroll::ScrollLevel(float rows, float animationDuration, bool initiatedByBird, std::function<void()> callback) {
    const float step = RowStep();
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    prefs.SetFloat(kScrolledHeightKey, prefs.GetFloat(kScrolledHeightKey, 0) + rows * step);

    engine::GameObject* grid = bubbleGrid.Get();
    const engine::Vec3 at = grid ? grid->Position() : engine::Vec3{};
    const int ground = level ? level->GetGround() : -1;
    // Exactly 0.1f is a marker for 0.1 seconds per row: 3 rows take 0.3 s and -2 rows take 0.2 s.
    // Other values are the length of the whole move.
    const float duration = animationDuration == 0.1f ? std::fabs(rows * 0.1f) : animationDuration;

    // With the limit at 5, a board whose ground is row 6 or deeper scrolls and a shallower one is
    // parked. Timer levels, bird levels and the fly-in move whatever the depth; without a level,
    // ground is -1 and counts as small.
    const bool moves = isTimerLevel || ground > kSmallBoardGround || isBirdLevel || isPlayingStartScroll;
    if (!moves) {
        // The first request on a small board parks it. Later ones just give the input back, until
        // a scroll that does move the board clears the lock.
        if (isScrollLocked) {
            Unlock();
        } else {
            FixBubblePositions();
            isScrollLocked = true;
        }
        return;
    }
    isScrollLocked = false;
    if (rows != 0 && isScrollDisabled) isScrollDisabled = false;

    GameLogic* logic = gameLogic.Get();
    const double lineHeight = GOBottomLine ? GOBottomLine->LocalPosition().y : 0.0;
    if (level) {
        // On bird levels, bubbles whose lower edge would end under the bottom line are made to
        // fall. The pass runs before the grid moves, so y is the starting height. With step 0.9,
        // tile height 1, the line at -5 and rows -2, a bubble at -3 would reach -3 - 1.8 - 0.5 =
        // -5.3, so it falls after (-3 + 5) / 0.9 * 0.1 = 0.22 s, about when it would meet the line
        // at 0.1 s per row.
        for (const auto& row : level->Tiles)
            for (const auto& tile : row) {
                Bubble* bubble = tile.Get();
                if (!bubble || !isBirdLevel || animationDuration == 0 || !GOBottomLine || !logic) continue;
                const double y = bubble->GetGameObject()->Position().y;
                if (y + static_cast<double>(rows) * step - 0.5 * tileHeight < lineHeight)
                    logic->destroyBubbleFallingDelayed(bubble, static_cast<float>((y - lineHeight) / step * 0.1));
            }
    }
    Bubble* lowest = LowestBubble();

    const engine::Vec3 target{at.x, at.y + rows * step, at.z};
    if (grid) {
        if (animationDuration == 0)
            grid->SetPosition(target);
        else
            engine::Tween::Move(grid, target, duration).SetEase(engine::Ease::Linear);
    }

    if (logic && logic->GOBird && !initiatedByBird)
        if (Bird* bird = logic->GOBird->GetComponent<Bird>())
            bird->updateForScroll(tileHeight + (rows - 1) * step, duration);

    // The level fails once the lowest bubble's centre is less than one row step above the line:
    // with step 0.9 and the line at -2, below -1.1. The timer's per-frame moves are instant, so
    // the height read here already includes them. A continue scroll is exempt because its tween
    // has not lifted the board yet.
    if (isTimerLevel && lowest && !isPlayingTimerLevelContinueScroll && GOBottomLine && logic) {
        const float lowestHeight = lowest->GetGameObject()->Position().y;
        if (lowestHeight - step < GOBottomLine->Position().y && logic->GameStarted && !lowest->IsBeingDestroyed) {
            engine::Log::Info("Level failed");
            logic->timerLevelFailed();
        }
    }

    // An instant move finishes inside this call: input is unlocked and the callback runs before
    // returning, and no scrolled event is raised. CheckLowestPosition depends on that.
    if (animationDuration == 0) {
        Unlock();
        if (callback) callback();
        return;
    }
    UnlockWhenMoved(duration);
    if (callback) Helper::InvokeIn(this, duration, std::move(callback));
}

// Parks the grid at a fixed height, so parking twice ends at the same spot. With tile height 1 and
// step 0.9, parked is 0.5 + 5 * 0.9 = 5, which leaves row 5 half a tile above world height 0. If
// the top line is at 6, distance is 6 - 5.5 = 0.5 and the move takes 0.05 s.
void GameScroll::FixBubblePositions() {
    kLog.Info("Fixing bubble position");
    const float step = RowStep();
    const float parked = 0.5f * tileHeight + static_cast<float>(kSmallBoardGround) * step;
    const float lineTop = topLine ? topLine->Position().y : 0.0f;
    const float distance = lineTop - (parked + 0.5f * tileHeight);
    // A board parked from below gives a negative distance; its move still takes time.
    const float seconds = tileHeight > 0 ? std::fabs(distance / tileHeight * 0.1f) : 0.0f;

    GameLogic* logic = gameLogic.Get();
    // ScrollLevel does not park bird levels, so among the calls here it is UpdateScroll's that
    // reaches this pass. The test uses the height each row will have once parked, while the delay
    // uses the bubble's present height.
    if (isBirdLevel && level && GOBottomLine && logic) {
        const double lineHeight = GOBottomLine->LocalPosition().y;
        for (size_t r = 0; r < level->Tiles.size(); ++r)
            for (const auto& tile : level->Tiles[r]) {
                Bubble* bubble = tile.Get();
                if (!bubble) continue;
                const double lower = static_cast<double>(parked) - static_cast<double>(tileHeight) * static_cast<double>(r) -
                                     0.5 * tileHeight;
                if (lower < lineHeight) {
                    const double y = bubble->GetGameObject()->Position().y;
                    logic->destroyBubbleFallingDelayed(bubble, static_cast<float>((y - lineHeight) / tileHeight * 0.1));
                }
            }
    }
    if (engine::GameObject* grid = bubbleGrid.Get())
        engine::Tween::Move(grid, {0, parked, 0}, seconds).SetEase(engine::Ease::Linear);
    if (logic && logic->GOBird)
        if (Bird* bird = logic->GOBird->GetComponent<Bird>()) bird->updateForScroll(-distance, seconds);

    UnlockWhenMoved(seconds);

    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    prefs.SetFloat(kScrolledHeightKey, prefs.GetFloat(kScrolledHeightKey, 0) - distance);
}

float GameScroll::getCurrentScrollHeight(bool birdMoved) const {
    const float step = RowStep();
    // The step is zero until SetGameInfo has supplied a tile height, and it is a divisor below.
    if (step <= 0) return 0;
    GameLogic* logic = gameLogic.Get();
    if (GoalIs(levelObjective, LevelObjectiveType::BirdEscape) && birdMoved && logic && logic->GOBird)
        return 0.5f - logic->GOBird->Position().y / step;
    Bubble* ground = level ? level->GetGroundBubble() : nullptr;
    if (!ground) return 0;
    const float r = 0.5f - ground->GetGameObject()->Position().y / step;
    if (!isTimerLevel) return r;
    // Timer boards are lifted further, towards the top of the view, by a whole number of rows
    // before the offset. With r = 4.2, step 1 and a base size of 6, floor(4.2 + 6 - 1) gives 9,
    // and scrollOffset is then taken off.
    return std::floor(r + GameScreen::baseOrthographicSize / step - 1) - FixedAspectRatio::scrollOffset;
}

void GameScroll::PerformScroll() {
    if (isBirdLevel) {
        Unlock();
        return;
    }
    // Timer boards descend through Update instead, so a turn's end has nothing to move.
    if (isTimerLevel) return;
    StartRoutine(UpdateScroll({}, false));
}

engine::Routine GameScroll::UpdateScroll(std::function<void(bool)> callback, bool birdMoved) {
    if (isScrollDisabled) {
        if (isBirdLevel) {
            // Zero rows leave the grid where it is but still run the falling pass and update the
            // bird. They also keep isScrollDisabled set, which a nonzero scroll would clear.
            ScrollLevel(0, 0.01f, false, {});
            co_await engine::Seconds(0.01f);
            GameLogic* logic = gameLogic.Get();
            if (logic && logic->GOBird)
                if (Bird* bird = logic->GOBird->GetComponent<Bird>(); bird && bird->fixBubblePosition) {
                    // The request is good for one parking, so it is cleared before being served.
                    bird->fixBubblePosition = false;
                    FixBubblePositions();
                }
        }
        Unlock();
        if (callback) callback(false);
        co_return;
    }
    const float rows = getCurrentScrollHeight(birdMoved);
    // Small offsets are tolerated in both directions: 1.0 row leaves the board alone, while 1.5 or
    // -1.5 scrolls it.
    if (std::fabs(rows) > kScrollThresholdRows) {
        std::string line = "Scrolling Level: ";
        line += std::to_string(std::fabs(rows));
        engine::Log::Info(line);
        ScrollLevel(rows, 0.1f, false, {});
        // Waits for the travel time plus a 0.2 s margin, so 3 rows answer after 0.5 s, when the
        // move and its unlocking at 0.3 s are over.
        co_await engine::Seconds(std::fabs(rows * 0.1f) + 0.2f);
        if (callback) callback(true);
        co_return;
    }
    Unlock();
    if (callback) callback(false);
}

void GameScroll::prepareLevelStartScroll() {
    // Has to be set before ScrollLevel is called, or a small board would be parked instead of
    // moved. It stays set until FlyInEnded, so playLevelStartScroll must follow.
    isPlayingStartScroll = true;
    setupForLevelScroll();
    const float rows = level ? static_cast<float>(level->Tiles.size()) : 0.0f;
    // Twelve rows with a gap of 5 put the board 17 row steps lower, at once.
    ScrollLevel(-(rows + static_cast<float>(upperRowsGap)), 0, false, {});
}

engine::Routine GameScroll::playLevelStartScroll() {
    co_await engine::Seconds(AnimationConstants::levelStartScrollDelay);
    const float rows = level ? static_cast<float>(level->Tiles.size()) : 0.0f;
    // Tall boards get more time, but the fly-in lasts at least one second. Backdrop, grid and game
    // elements share this length so that they arrive together.
    const float seconds = std::max(1.0f, rows / AnimationConstants::levelStartScrollSpeed);

    auto background = engine::Sequence::Create();
    MoveAnchorsBy(background, bgScrollView.Get(), {0, 1}, seconds);
    background.SetLink(GetGameObject());

    ScrollLevel(getCurrentScrollHeight(false), seconds, false, {});

    engine::Ref<GameScroll> self(this);
    auto elements = engine::Sequence::Create();
    MoveAnchorsBy(elements, gameElementsScrollView.Get(), {0, 1}, seconds);
    elements.AppendCallback([self] {
        if (self) self->FlyInEnded();
    });
    elements.SetLink(GetGameObject());
}

// Runs at the end of the elements' sequence. The bird flag is set here and not in SetGameInfo, so
// a first fly-in does not trigger the falling pass in ScrollLevel.
void GameScroll::FlyInEnded() {
    isBirdLevel = GoalIs(levelObjective, LevelObjectiveType::BirdEscape);
    if (isTimerLevel) {
        const float height = PlaceBottomLinePivot();
        if (GOBottomLine) {
            GOBottomLine->SetPosition({0, height, 0});
            GOBottomLine->SetActive(true);
        }
        // Holds the descent in Update until a nonzero scroll or timerLevelContinued clears the
        // flag.
        isScrollDisabled = true;
    } else if (isBirdLevel && GOBottomLine) {
        Bubble* ground = level ? level->GetGroundBubble() : nullptr;
        const float groundHeight = ground ? ground->GetGameObject()->Position().y : 0.0f;
        GOBottomLine->SetPosition({0, groundHeight - 2 * tileHeight, 0});
        GOBottomLine->SetActive(true);
    }
    // Cleared before the screen is told, so a scroll requested in response is judged by the
    // board's depth again.
    isPlayingStartScroll = false;
    if (GameScreen* screen = gameScreen.Get()) screen->levelStartScrollCompleted();
}

float GameScroll::PlaceBottomLinePivot() {
    engine::Camera* camera = cameraMain ? cameraMain.Get() : engine::Camera::Main();
    engine::ui::RectTransform* pivot = bottomLinePivot.Get();
    if (!camera) return GOBottomLine ? GOBottomLine->Position().y : 0.0f;
    const float size = camera->OrthographicSize();
    const float viewBottom = camera->GetGameObject()->Position().y - size;
    // The view is 2 * size high, so a third of it is 2 * size / 3. With the camera at 0, size 6
    // and step 0.9, the line goes to -6 + 4 + 0.9 = -1.1.
    const float height = viewBottom + 2 * size / 3 + RowStep();
    if (!pivot) return height;
    // The pivot stands on the parent's lower third, raised by one row step in canvas units.
    const engine::GameObject* parent = pivot->GetGameObject()->Parent();
    const float parentScale = parent ? parent->LossyScale().y : 1.0f;
    const float pixelsPerUnit = static_cast<float>(engine::Screen::Height()) / (2 * size);
    pivot->SetAnchors({0.5f, 1.0f / 3}, {0.5f, 1.0f / 3});
    // Turns the row step into canvas units: a 1920 pixel screen at size 6 has 160 pixels per unit,
    // so a 0.9 step is 144 pixels, or 72 under a parent scaled by 2. A zero scale is treated as 1
    // to avoid dividing by it.
    pivot->SetAnchoredPosition({0, RowStep() * pixelsPerUnit / (parentScale != 0 ? parentScale : 1.0f)});
    // The new anchors have to be laid out before the pivot's position is read back on the next
    // line.
    pivot->ApplyLayout();
    return camera->ScreenToWorldPoint(pivot->GetGameObject()->Position()).y;
}

void GameScroll::setupForLevelScroll() {
    // The fly-in adds a full parent height to these anchors, so each replay has to start from the
    // centre again or the views would climb further every time.
    for (engine::ui::RectTransform* view : {bgScrollView.Get(), gameElementsScrollView.Get()})
        if (view) view->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const float h = RTBgCanvas ? RTBgCanvas->Rect().height : 0.0f;
    if (RTBgSky) RTBgSky->SetSizeDelta({0.58f * h, h});
    if (RTBgMain) {
        RTBgMain->SetSizeDelta({0.58f * h, 2 * h});
        RTBgMain->SetAnchoredPosition({0, -0.5f * h});
    }
    if (RTScrollGameElements) {
        RTScrollGameElements->SetSizeDelta({0.57f * h, h});
        RTScrollGameElements->SetAnchoredPosition({0, -h});
    }
}

void GameScroll::Reset() {
    // A finished timer fly-in leaves this set, which would keep the replayed level from scrolling.
    isScrollDisabled = false;
    prepareLevelStartScroll();
    StartRoutine(playLevelStartScroll());
}

engine::Routine GameScroll::timerLevelContinued() {
    // Raised before ScrollLevel because the failure check runs inside that call, while the board
    // is still at its losing height.
    isPlayingTimerLevelContinueScroll = true;
    engine::Log::Info("Scrolling for timer level continued");
    GameLogic* logic = gameLogic.Get();
    const GameConfiguration& config =
        logic && logic->gameConfig ? *logic->gameConfig : GameConfiguration::Shipped();
    ScrollLevel(static_cast<float>(config.ContinueGameAmount), AnimationConstants::durationTimerContinuedScroll, false,
                {});
    co_await engine::Seconds(AnimationConstants::durationTimerContinuedScroll);
    isPlayingTimerLevelContinueScroll = false;
    isScrollDisabled = false;
}

// The speed is per frame, not per second: -0.04 rows at 60 frames per second is 2.4 rows a second.
// The zero duration lets CheckLowestPosition see the new height straight away.
void GameScroll::Update() {
    if (!isTimerLevel || isScrollDisabled || !allowTimerScroll) return;
    ScrollLevel(timerLevelSpeed, 0, false, {});
    CheckLowestPosition();
}

// Closes the gap left by cleared rows: while the lowest bubble hangs above the marker, the board
// drops one extra row per call, so a three-row gap closes over about three frames.
void GameScroll::CheckLowestPosition() {
    GameLogic* logic = gameLogic.Get();
    if (!isTimerLevel || !logic || !logic->GameStarted || !level) return;
    Bubble* ground = level->GetGroundBubble();
    if (!ground || !ScrollLevelPosition) return;
    const engine::Vec3 groundAt = ground->GetGameObject()->Position();
    if (ScrollLevelPosition->Position().y >= groundAt.y) return;
    allowTimerScroll = false;
    engine::Ref<GameScroll> self(this);
    // With a zero duration the callback runs before ScrollLevel returns, so the descent is allowed
    // again by the next frame.
    ScrollLevel(-1, 0, false, [self] {
        if (self) self->allowTimerScroll = true;
    });
    std::string line = "yo : ";
    line += std::to_string(groundAt.x);
    line += ", ";
    line += std::to_string(groundAt.y);
    engine::Log::Info(line);
}

void GameScroll::raiseGameScrolledEvent() { EventManager::RaiseEvent(EGameScrolledEvent{}); }

void GameScroll::enforceGridIntegrity() {
    GameLogic* logic = gameLogic.Get();
    if (!logic || !logic->level) return;
    Level& grid = *logic->level;
    for (auto& row : grid.Tiles)
        for (auto& tile : row) {
            Bubble* bubble = tile.Get();
            if (!bubble) continue;
            engine::GameObject* object = bubble->GetGameObject();
            if (!object->ActiveInHierarchy()) {
                // The tile is held by reference, so this empties the cell in the level itself.
                tile = {};
                continue;
            }
            // A bubble in flight is rightly away from its cell and must not be pulled back.
            if (bubble->isFlyingBubble) continue;
            const engine::Vec3 cell = LevelUtils::getGamePositionFromGridPosition(bubble->Row, bubble->Column,
                                                                                 logic->layoutInfo, logic->GOTopLine.Get());
            const engine::Vec3 at = object->Position();
            // Offsets up to 0.1 world units per axis are left alone: 0.08 stays, 0.15 snaps to the
            // cell.
            if (std::fabs(at.x - cell.x) > 0.1f || std::fabs(at.y - cell.y) > 0.1f) {
                engine::Log::Info("Enforcing grid integrity");
                object->SetPosition(cell);
            }
        }
}

}  // namespace Vorrendal
