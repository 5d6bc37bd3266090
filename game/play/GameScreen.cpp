#include "game/play/GameScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/SpriteAnchors.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/BubbleFallHelper.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BlockerSpiderWeb.h"
#include "game/board/BubbleCover.h"
#include "game/board/BubblePool.h"
#include "game/board/ColorBubble.h"
#include "game/board/Falling.h"
#include "game/board/FxPool.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/board/TopBound.h"
#include "game/data/PPLevelData.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/frame/AlertPopup.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/ScreenTransition.h"
#include "game/frame/SoundPlayer.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/Chef.h"
#include "game/play/ContinuePopup.h"
#include "game/play/EndGamePopup.h"
#include "game/play/EndLevelLinks.h"
#include "game/play/FirstAttemptPopup.h"
#include "game/play/GameScroll.h"
#include "game/play/GameUi.h"
#include "game/play/InGameBoostersWidget.h"
#include "game/play/LevelGoal.h"
#include "game/play/LevelObjectivePopup.h"
#include "game/play/PausePopup.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"
#include "game/play/StartGamePopup.h"
#include "game/play/TileSize.h"
#include "game/play/WinPopup.h"
#include "game/tutorials/TutorialManager.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("GameScreen: ");

const LevelGoal* FirstGoal(const LevelInfo* info) {
    return info && !info->Goals.empty() ? info->Goals[0].get() : nullptr;
}

LevelObjectiveType FirstGoalType(const LevelInfo* info) {
    const LevelGoal* goal = FirstGoal(info);
    return goal ? goal->GetLevelType() : LevelObjectiveType::ClearAllBubbles;
}

// A record the screen can build: a mode, a size, and the rows it names.
bool IsPlayable(const LevelInfo* info) {
    return info && !info->Goals.empty() && info->Goals[0] && info->Rows >= 1 && info->Columns >= 2 &&
           static_cast<int>(info->Tiles.size()) >= info->Rows;
}

std::string WithNumber(const char* text, int n) {
    std::string line = text;
    line += std::to_string(n);
    return line;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start

bool GameScreen::Wired() const { return GameLogic && GameScroll && BubbleFactory && BubblePool && PlayerBubbles; }

void GameScreen::OnStarted() {
    BaseScreen::OnStarted();
    if (!Wired()) {
        kLog.Error("the level screen is missing its scene objects");
        return;
    }
    MeasureTile();
    InitializeObjectPools();
    InitializeLevel();
    if (!level) return;  // the alert is open; nothing to play
    engine::Log::Info("Game screen started");
    if (TutorialManager* tutorials = tutorialManager.Get()) tutorials->InitializeInGame(levelNumber);
    if (InGameBoostersWidget* boosters = inGameBoostersWidget.Get()) boosters->Initialize(GameConfig, levelInfo);
    Vorrendal::GameScroll* scroll = GameScroll.Get();
    scroll->prepareLevelStartScroll();
    StartRoutine(scroll->playLevelStartScroll());
    engine::Log::Info(WithNumber("Starting Level = ", levelNumber));
    engine::Log::Info(WithNumber("Previous number of stars on the level = ", previousStarCount));
}

void GameScreen::MeasureTile() {
    tileWidth = tileHeight = TileSizeFromRadius(RedBubbleRadius(BubblePool.Get()).value_or(0.285f));
}

void GameScreen::InitializeObjectPools() {
    for (engine::GameObject* root : {BubblePool ? BubblePool->GetGameObject() : nullptr,
                                     FxPool ? FxPool->GetGameObject() : nullptr})
        if (root)
            for (ObjectPool* pool : root->GetComponentsInChildren<ObjectPool>(true)) pool->Initialize();
    if (ObjectPool* pool = ScoreTextPool.Get()) pool->Initialize();
}

void GameScreen::ResetObjectPools() {
    for (engine::GameObject* root : {BubblePool ? BubblePool->GetGameObject() : nullptr,
                                     FxPool ? FxPool->GetGameObject() : nullptr})
        if (root)
            for (ObjectPool* pool : root->GetComponentsInChildren<ObjectPool>(true)) pool->Reset();
    if (ObjectPool* pool = ScoreTextPool.Get()) pool->Reset();
}

void GameScreen::InitializeLevel() {
    ++counts.levelsInitialized;
    if (!Wired()) return;
    if (const int stored = PPLevelData::getLastPlayedLevel(); stored != 0) levelNumber = stored;
    if (!LoadLevel(levelNumber)) return;
    // Read for every attempt: a replay in place starts from the stars its last win stored.
    previousStarCount = PPLevelData::getLevelStars(levelNumber);
    if (PPLevelData::isNextLevelCall) BubbleFactory::StoreShuffledColors(*levelInfo);
    Vorrendal::BubbleFactory* factory = BubbleFactory.Get();
    if (Vorrendal::GameUi* ui = GameUi.Get())
        if (ScoreWidget* widget = ui->scoreWidget.Get())
            widget->Fill(levelInfo->Star1Score, levelInfo->Star2Score, levelInfo->Star3Score);
    factory->PreLevelInitialize(levelInfo);
    CreateLevel();
    const LevelObjectiveType mode = FirstGoalType(levelInfo.get());
    if (mode == LevelObjectiveType::BirdEscape) setupForBirdLevel();
    factory->PostTurnSetup(*level);
    const ScreenLayoutInfo layout{tileWidth, tileHeight, totalWidth, totalHeight};
    if (Vorrendal::Shooter* shooter = Shooter.Get()) shooter->Initialize(tileHeight, layout, level, mode);
    PlayerBubbles->Initialize(levelInfo, level, GameLogic.Get());
    GameLogic->SetGameInfo(level, levelInfo, tileWidth, tileHeight, totalWidth, totalHeight, tilePositions,
                           topLine.Get());
    GameScroll->SetGameInfo(level, tileHeight, tilePositions, topLine.Get(), GameLogic.Get());
    level->topLine = topLine;
}

bool GameScreen::LoadRecord(int levelNum) {
    std::shared_ptr<LevelInfo> record = ChapterAssetsManager::Instance()->getLevelInfo(levelNum);
    if (!IsPlayable(record.get())) return false;
    levelInfo = std::move(record);
    return true;
}

bool GameScreen::LoadLevel(int levelNum) {
    if (!LoadRecord(levelNum)) {
        // A corrupt store or file never crashes the game, and never overwrites progress.
        engine::Log::Error(WithNumber("GameScreen: no playable level ", levelNum));
        if (levelNum == 1 || !LoadRecord(1)) {
            level.reset();
            levelInfo.reset();
            ShowAlert("This level could not be loaded.", nullptr);
            return false;
        }
        levelNumber = 1;
        playingFallback_ = true;
    }
    level = std::make_shared<Vorrendal::Level>(levelInfo->Rows, levelInfo->Columns);
    totalWidth = tileWidth * static_cast<float>(level->Columns);
    const float rowStep = LevelUtils::getHeightOffset(tileWidth, tileWidth * 0.5f);
    totalHeight = tileHeight + rowStep * static_cast<float>(level->Rows - 1);
    baseOrthographicSize = tileWidth * static_cast<float>(level->Columns) * 1.02f * 1.7777778f * 0.5f;
    // The 9:16 fit; the camera fitter refits other shapes when it hears the record.
    if (engine::Camera* camera = engine::Camera::Main()) camera->SetOrthographicSize(baseOrthographicSize);
    PlaceLayout();
    LevelLoaded.Raise(*levelInfo);
    return true;
}

void GameScreen::PlaceLayout() {
    const float bottom = -baseOrthographicSize;
    const float launcherY = bottom + kLauncherAboveBottom;
    auto place = [](const engine::Ref<engine::GameObject>& object, engine::Vec3 at) {
        if (engine::GameObject* o = object.Get()) o->SetPosition(at);
    };
    place(primaryPivot, {0, launcherY, 0});
    place(launcherBase, {0, launcherY, 0});
    if (engine::GameObject* base = launcherBase.Get())
        if (auto* sprite = base->GetComponent<engine::SpriteRenderer>())
            sprite->SetSize({tileWidth * Art::LauncherBase::kTiles, tileWidth * Art::LauncherBase::kTiles});
    place(secondaryPivot, {-1.1f, launcherY - 0.45f, 0});
    place(tertiaryPivot, {-1.85f, launcherY - 0.75f, 0});
    place(chargedShotPivot, {1.4f, launcherY - 0.3f, 0});
    if (Vorrendal::Shooter* shooter = Shooter.Get()) shooter->GetGameObject()->SetPosition({0, launcherY, 0});
    // The chef stands beside the launcher, right of the shots counter and below the boosters.
    if (Chef* cook = chef.Get()) cook->GetGameObject()->SetPosition({kChefX, launcherY - 0.15f, 0});
    // The walls' inner faces bound the level's width; they reach from below the launcher to far
    // above anything a ray can meet.
    const float wallBottom = bottom - 1.0f;
    const float wallHeight = kWallTop - wallBottom;
    for (const auto& [wall, side] : {std::pair{leftWall, -1.0f}, std::pair{rightWall, 1.0f}}) {
        engine::GameObject* object = wall.Get();
        if (!object) continue;
        object->SetPosition({side * (totalWidth * 0.5f + kWallThickness * 0.5f), wallBottom + wallHeight * 0.5f, 0});
        if (auto* box = object->GetComponent<engine::BoxCollider2D>()) box->SetSize({kWallThickness, wallHeight});
    }
    if (engine::GameObject* helperObject = fallHelper.Get())
        if (auto* helper = helperObject->GetComponent<BubbleFallHelper>()) {
            const float line = bottom + baseOrthographicSize * 2.0f / 3.0f;
            place(helper->bottomLinePivot, {0, line, 0});
            place(helper->primaryPivot, {0, launcherY, 0});
            place(helper->secondaryPivot, {0.6f, launcherY - 0.6f, 0});
            place(helper->tertiaryPivot, {-0.6f, launcherY - 0.6f, 0});
            place(helper->collectionPivot, {0, bottom + 0.5f, 0});
        }
}

void GameScreen::CreateLevel() {
    const float s = LevelUtils::getHeightOffset(tileWidth, tileWidth * 0.5f);
    tilePositions.assign(static_cast<size_t>(level->Rows), {});
    for (int r = 0; r < level->Rows; ++r) {
        auto& row = tilePositions[static_cast<size_t>(r)];
        const int count = level->Columns - (r % 2);
        const float o = (r % 2 == 0) ? tileWidth * 0.5f : tileWidth;
        for (int c = 0; c < count; ++c)
            row.push_back({o + tileWidth * static_cast<float>(c) - totalWidth * 0.5f,
                           -s * static_cast<float>(r) - tileHeight * 0.5f});
    }
    const engine::Camera* camera = engine::Camera::Main();
    const float topY =
        camera ? camera->ScreenToWorldPoint({0, static_cast<float>(camera->PixelHeight()), 0}).y : baseOrthographicSize;

    engine::GameObject* grid = GameScroll->bubbleGrid.Get();
    Vorrendal::BubbleFactory* factory = BubbleFactory.Get();
    for (int r = 0; r < level->Rows; ++r) {
        const auto& tiles = levelInfo->Tiles[static_cast<size_t>(r)].Tiles;
        const auto& cells = level->Tiles[static_cast<size_t>(r)];
        for (size_t c = 0; c < cells.size() && c < tiles.size() && c < tilePositions[static_cast<size_t>(r)].size();
             ++c) {
            engine::GameObject* object = factory->CreateBubble(tiles[c]);
            if (!object) continue;
            auto* bubble = object->GetComponent<Bubble>();
            object->SetParent(grid, false);
            object->SetLocalPosition(engine::Vec3(tilePositions[static_cast<size_t>(r)][c]));
            level->Tiles[static_cast<size_t>(r)][c] = bubble;
            bubble->Row = r;
            bubble->Column = static_cast<int>(c);
            if (bubble->hasSpiderWeb) factory->AddSpiderWeb(bubble);
            if (bubble->isFlyingBubble) {
                factory->AddFlyingWings(bubble);
                level->containsFlyingBubbles = true;
            }
        }
    }
    DrawTopLine();
    if (grid) {
        // Above the top of the view, for the fly-in.
        const engine::Vec3 at = grid->Position();
        grid->SetPosition({at.x, at.y + topY + totalHeight, at.z});
    }
}

float GameScreen::GetTopRowHeight() const {
    if (!level) return 0;
    for (int c = 0; c < level->evenWidth; ++c)
        if (const Bubble* b = level->GetTile(0, c)) return b->GetGameObject()->Position().y;
    return 0;
}

void GameScreen::DrawTopLine() {
    engine::Log::Info("Instantiating top line");
    engine::GameObject* grid = GameScroll->bubbleGrid.Get();
    // A restart builds the level again; one top line only.
    if (engine::GameObject* old = topLine.Get()) old->GetWorld().Destroy(old);
    engine::GameObject* line = TopLinePrefab ? TopLinePrefab.Instantiate(grid) : nullptr;
    if (!line) return;
    topLine = line;
    line->SetAsFirstSibling();
    const engine::Vec3 local = line->LocalPosition();
    line->SetLocalPosition({local.x, GetTopRowHeight() + tileHeight * 0.5f + 0.11f, local.z});
    // Exactly between the walls, so a bounced ray never ends on the line beyond a wall.
    if (auto* box = line->GetComponent<engine::BoxCollider2D>()) box->SetSize({totalWidth, 0.1f});
    if (auto* sprite = line->GetComponent<engine::SpriteRenderer>()) sprite->SetSize({totalWidth, 0.12f});
}

void GameScreen::setupForBirdLevel() {
    engine::GameObject* line = topLine.Get();
    if (!line) return;
    engine::World& world = GetGameObject()->GetWorld();
    auto make = [&](const engine::Template& tmpl, const char* name, engine::Vec3 local) {
        engine::GameObject* bird = tmpl ? tmpl.Instantiate() : world.CreateObject(name);
        bird->SetPosition(line->Position());
        bird->SetParent(line, true);
        bird->SetLocalPosition(local);
        return bird;
    };
    GOBirdMother = make(refPrefabBirdMother, "BirdMother", {-1.5f, 1.35f, 0});
    GOBirdFather = make(refPrefabBirdFather, "BirdFather", {1.5f, 1.5f, 0});
    if (auto* bound = line->GetComponent<TopBound>()) bound->setupAsBranch();
}

// ---------------------------------------------------------------------------------------------
// The start chain

void GameScreen::levelStartScrollCompleted() {
    if (!PPLevelData::isNextLevelCall) {
        openObjectivePopup();
        return;
    }
    // Next from the win popup: the next level's start popup opens here, and the boosters armed in
    // it reach the launcher once it closes.
    OpenPopup<StartGamePopup>(IfAlive([](GameScreen& screen, StartGamePopup& popup) {
        popup.LoadLevelData(screen.levelNumber);
        popup.setupForNextLevel();
        popup.OnClose.Add(screen.IfAlive([](GameScreen& s) {
            if (s.PlayerBubbles) s.PlayerBubbles->Initialize(s.levelInfo, s.level, s.GameLogic.Get());
            s.firstAttemptFlow();
        }));
    }));
}

void GameScreen::openObjectivePopup() {
    OpenPopup<LevelObjectivePopup>(IfAlive([](GameScreen& screen, LevelObjectivePopup& popup) {
        popup.SetGoals(screen.levelInfo);
        popup.OnClose.Add(screen.IfAlive([](GameScreen& s) { s.firstAttemptFlow(); }));
    }));
}

void GameScreen::firstAttemptFlow() {
    ++counts.levelStartedRaised;
    LevelStartedEvent.Raise(levelNumber);
    const bool firstAttempt = PPLevelData::getLevelAttemptStatus(levelNumber) &&
                              PPLevelData::getLastLevelAttempted() < levelNumber;
    // A level played in place of a missing one writes nothing.
    if (firstAttempt && !playingFallback_) {
        PPLevelData::setLevelAttemptStatus(levelNumber);
        PPLevelData::setLastLevelAttempted(levelNumber);
        if (GameLogic && GameLogic->gameState) GameLogic->gameState->isFirstAttempt = true;
        const TutorialManager* tutorials = tutorialManager.Get();
        const bool tutorialDue = tutorials && (tutorials->shouldShowTutorial || tutorials->isPreGameTutorialLevel());
        if (!tutorialDue) {
            _openFirstAttemptPopup(IfAlive([](GameScreen& s) { s.levelStartPopupsCompleted(); }));
            return;
        }
    }
    levelStartPopupsCompleted();
}

void GameScreen::_openFirstAttemptPopup(std::function<void()> onClose) {
    OpenPopup<FirstAttemptPopup>(
        [self = engine::Ref<GameScreen>(this), onClose = std::move(onClose)](FirstAttemptPopup& popup) {
            // No dimming: the panel left by the notice before must not show through.
            if (GameScreen* screen = self.Get())
                if (engine::GameObject* panel = screen->Panel())
                    if (auto* image = panel->GetComponent<engine::ui::Image>()) {
                        engine::Tween::KillTweensOf(panel);
                        image->SetColor({0, 0, 0, 0});
                    }
            if (onClose) popup.OnClose.Add(onClose);
        },
        false);
}

void GameScreen::FadeIn(engine::GameObject* object, float seconds) {
    if (!object) return;
    object->SetActive(true);
    auto* group = object->GetComponent<engine::ui::CanvasGroup>();
    if (!group) return;
    engine::Tween::KillTweensOf(group);
    engine::Tween::To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                             seconds)
        .SetTarget(group);
}

void GameScreen::levelStartPopupsCompleted() {
    FadeIn(GOHUDCanvas.Get(), 1.0f);
    if (engine::GameObject* base = launcherBase.Get()) base->SetActive(true);
    PlayerBubbles->SpawnInitialBubbles();
    chargedShotActive = false;
    if (levelInfo && levelInfo->chargedShotMatchFillRate != 0) {
        FadeIn(GOChargedShot.Get(), 1.0f);
        chargedShotActive = true;
    }
    if (TutorialManager* tutorials = tutorialManager.Get(); tutorials && tutorials->shouldShowTutorial) {
        tutorials->showTutorial();
        return;
    }
    GameLogic->StartGame();
    if (FirstGoalType(levelInfo.get()) == LevelObjectiveType::Timer) GameScroll->isScrollDisabled = false;
}

void GameScreen::completeTutorial() {
    GameLogic->StartGame();
    if (FirstGoalType(levelInfo.get()) == LevelObjectiveType::Timer) GameScroll->isScrollDisabled = false;
}

// ---------------------------------------------------------------------------------------------
// Play

void GameScreen::startTimerScrolling() {
    if (Vorrendal::GameScroll* scroll = GameScroll.Get()) scroll->isScrollDisabled = false;
}

void GameScreen::stopTimerScroll() {
    if (Vorrendal::GameScroll* scroll = GameScroll.Get()) scroll->isScrollDisabled = true;
}

bool GameScreen::CanPlayerShoot() const {
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    return queue && queue->NumBubblesLeft > 0 && !IsInputLocked && logic && logic->GameStarted && !HasOpenPopups();
}

void GameScreen::UnlockInput() {
    ++counts.unlockInputCalls;
    // A chain of boosters or voids is still resolving: the shot is not over.
    if (const Vorrendal::GameLogic* logic = GameLogic.Get();
        logic && (logic->IsChainingBoosters || logic->IsChainingVoids))
        return;
    IsInputLocked = false;
}

void GameScreen::OnPauseButtonPressed() {
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    if ((logic && logic->gameHasEnded) || (queue && queue->isPlayingEndGameSequence)) return;
    if (Vorrendal::Shooter* shooter = Shooter.Get()) shooter->Interupt();
    if (Vorrendal::GameScroll* scroll = GameScroll.Get()) scroll->isScrollDisabled = true;
    IsInputLocked = true;
    OpenPopup<PausePopup>(IfAlive([](GameScreen& screen, PausePopup& pause) {
        pause.levelNumber = screen.levelNumber;
        pause.onResume = screen.IfAlive([](GameScreen& s) { s.onGameResumed(); });
        pause.onQuit = [self = engine::Ref<GameScreen>(&screen)] {
            GameScreen* s = self.Get();
            return !s || s->GiveUpLevel();
        };
        pause.onGone = screen.IfAlive([](GameScreen& s) {
            if (Vorrendal::GameScroll* scroll = s.GameScroll.Get()) scroll->PerformScroll();
        });
    }));
}

void GameScreen::PreparePopup(Popup& popup) {
    BaseScreen::PreparePopup(popup);
    if (auto* shop = dynamic_cast<BuyBoostersPopup*>(&popup)) {
        shop->OnOpen.Add(IfAlive([](GameScreen& s) { s.OpenTopCanvas(); }));
        shop->OnClose.Add(IfAlive([](GameScreen& s) { s.CloseTopCanvas(); }));
    }
    if (auto* end = dynamic_cast<EndGamePopup*>(&popup))
        end->onReplay = IfAlive([](GameScreen& s) {
            if (s.GameLogic) s.GameLogic->RestartGame();
            s.CloseTopCanvas();
        });
}

void GameScreen::onGameResumed() {
    if (Vorrendal::GameScroll* scroll = GameScroll.Get()) scroll->isScrollDisabled = false;
    UnlockInput();
}

void GameScreen::OpenTopCanvas() {
    if (engine::GameObject* canvas = TopCanvas.Get()) canvas->SetActive(true);
}

void GameScreen::CloseTopCanvas() {
    if (engine::GameObject* canvas = TopCanvas.Get()) canvas->SetActive(false);
}

void GameScreen::ApplyBooster(IGBBubbleType boosterBubbleType) {
    if (Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get()) queue->CreateInGameBoosterBubble(boosterBubbleType);
}

void GameScreen::MoveNeighbours(Bubble* shotColorBubble, int row, float strength) {
    ++counts.moveNeighboursCalls;
    if (!shotColorBubble || !level || row < 0 || row >= level->Rows) return;
    const engine::Vec3 from = shotColorBubble->GetGameObject()->Position();
    for (const auto& cell : level->Tiles[static_cast<size_t>(row)]) {
        Bubble* b = cell.Get();
        if (!b || std::abs(b->Column - shotColorBubble->Column) > 1) continue;
        engine::Vec3 dir = b->GetGameObject()->Position() - from;
        const float length = dir.Length();
        dir = length > 0 ? dir / length : engine::Vec3{};
        ShakeBubble(b, dir, strength);
    }
}

engine::Sequence GameScreen::ShakeBubble(Bubble* bubble, engine::Vec3 offsetDir, float strength) {
    auto shake = [&](engine::GameObject* target) {
        engine::Sequence seq = engine::Sequence::Create();
        seq.Append(engine::Tween::BlendableMoveBy(target, offsetDir * strength, 0.15f).SetEase(engine::Ease::Linear));
        seq.Append(engine::Tween::BlendableMoveBy(target, offsetDir * -strength, 0.2f).SetEase(engine::Ease::Linear));
        seq.SetLink(target);
        return seq;
    };
    engine::GameObject* object = bubble ? bubble->GetGameObject() : nullptr;
    if (!object || object->ChildCount() == 0) return engine::Sequence::Create();
    engine::Sequence first = shake(object->GetChild(0));
    const auto* colour = bubble->colorBubble();
    if (colour && colour->CoverType != CoverType::None && object->ChildCount() > 1) return shake(object->GetChild(1));
    return first;
}

void GameScreen::startLevelScroll() { engine::Log::Info("Game screen scrolling"); }

// ---------------------------------------------------------------------------------------------
// The end of a level

void GameScreen::OpenLevelCompletedAnimation() {
    ++counts.levelCompletedAnimations;
    attemptSettled_ = true;  // won: leaving now gives nothing up
    if (!(GameLogic && GameLogic->GOBird)) SoundPlayer::PlaySoundFx("LevelComplete", 1);
}

void GameScreen::ShowAlert(const std::string& text, std::function<void()> onOk) {
    lastAlert_ = text;
    engine::Log::Info("GameScreen alert: " + text);
    OpenPopup<AlertPopup>([text, onOk = std::move(onOk)](AlertPopup& popup) {
        popup.SetText(text);
        if (onOk) popup.AddClosePressedCallback(onOk);
    });
}

void GameScreen::CloseLevelCompletedAnimation() {
    if (engine::GameObject* animation = levelCompletedAnimation.Get()) animation->GetWorld().Destroy(animation);
}

engine::Routine GameScreen::OpenWinPopupAsync() {
    ++counts.winPopups;
    winToStore_ = true;
    if (Chef* cook = chef.Get()) cook->PlayGameOverReactionAnimation(true);
    co_await engine::Seconds(kWinPopupDelay);
    Vorrendal::GameLogic* logic = GameLogic.Get();
    if (!logic || !logic->gameState || !levelInfo) co_return;
    StoreWin(WinScore(logic->gameState->Score), true);
    OpenWinPopup();
}

int GameScreen::WinScore(int score) const {
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    if (!logic || !levelInfo || !(logic->winGame && logic->winWithStars >= 1)) return score;
    const int thresholds[] = {levelInfo->Star1Score, levelInfo->Star2Score, levelInfo->Star3Score};
    return thresholds[std::min(logic->winWithStars, 3) - 1];
}

int GameScreen::PointsToCome() const {
    int64_t points = PlayerBubbles ? PlayerBubbles->endGameBonusToCome : 0;
    // A faller hands its points over when its flight ends, up to a second after the win.
    for (const Falling* faller : engine::World::Current().FindObjectsOfType<Falling>())
        if (faller->IsFalling())
            if (const Bubble* bubble = faller->bubble.Get()) points += bubble->score;
    return static_cast<int>(std::clamp<int64_t>(points, 0, std::numeric_limits<int>::max()));
}

void GameScreen::OnApplicationQuit() {
    // Quit inside the wait after a win: the win is kept with the score it was going to reach.
    if (!winToStore_) return;
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    if (!logic || !logic->gameState || !levelInfo) return;
    const int64_t reached = static_cast<int64_t>(logic->gameState->Score) + PointsToCome();
    kLog.Info("the game quits before the win was stored; storing it now");
    StoreWin(WinScore(static_cast<int>(std::min<int64_t>(reached, std::numeric_limits<int>::max()))), false);
}

void GameScreen::StoreWin(int score, bool popupFollows) {
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    if (!winToStore_ || !logic || !logic->gameState || !levelInfo) return;
    winToStore_ = false;
    const LevelInfo& info = *levelInfo;
    int next = PPLevelData::getNextLevel();
    if (next == 0) next = 1;
    if (next == info.Number) {
        PPLevelData::setNextLevel(info.Number + 1);
        PPLevelData::setUnlockedNextLevel(true);
        EndLevelLinks::TrackLevelUp(logic->bubblesLeftOnWin);
    }
    const int stars = score >= info.Star3Score ? 3 : score >= info.Star2Score ? 2 : score >= info.Star1Score ? 1 : 0;
    if (PPLevelData::getLevelStars(info.Number) < stars) EndLevelLinks::SaveLevelStars(info.Number, stars);
    // The old best goes to the scoreboard and the popup before the new one is stored.
    const int old = EndLevelLinks::StoredLevelScore(info.Number);
    if (popupFollows) {
        EndLevelLinks::SetOldScore(old);
        WinPopup::previousScore = old;
    }
    if (old < score) EndLevelLinks::SaveLevelScore(info.Number, score);
    if (logic->gameState->isFirstAttempt) PPLevelData::setGoldenPinStatusForLevel(info.Number);
}

void GameScreen::OpenWinPopup() {
    OpenPopup<WinPopup>(IfAlive([](GameScreen& screen, WinPopup& popup) {
        PPLevelData::setTemporaryPreviousLevelStar(screen.previousStarCount);
        popup.previousStarCount = screen.previousStarCount;
        popup.FxPool = screen.FxPool;
        if (screen.GameLogic && screen.GameLogic->gameState && screen.levelInfo)
            popup.setLevelData(*screen.GameLogic->gameState, *screen.levelInfo);
        screen.HidePlayBehindWin();
    }));
}

void GameScreen::HidePlayBehindWin() {
    if (engine::GameObject* hud = GOHUDCanvas.Get()) hud->SetActive(false);
    if (engine::GameObject* base = launcherBase.Get()) base->SetActive(false);
    if (Chef* cook = chef.Get())
        if (engine::SkeletonAnimation* look = cook->animator.Get()) look->SetEnabled(false);
}

float GameScreen::LoseWait() const {
    const Chef* cook = chef.Get();
    return (cook ? cook->ClipDuration(cook->lose) : 0.0f) + kAfterLoseClip;
}

engine::Routine GameScreen::ContinuePopupAsync() {
    ++counts.continuePopups;
    Chef* cook = chef.Get();
    if (cook) cook->PlayGameOverReactionAnimation(false);
    SoundPlayer::PlaySoundFx(GameLogic && GameLogic->GOBird ? "BirdLose" : "NormalLose", 1);
    // Worked out before the wait: GCC 12 evaluates both arms of a conditional inside co_await.
    const float wait = LoseWait();
    co_await engine::Seconds(wait);
    OpenContinuePopup();
}

void GameScreen::OpenContinuePopup() {
    OpenPopup<ContinuePopup>(IfAlive([](GameScreen& screen, ContinuePopup& popup) {
        popup.SetInfo(screen.GameConfig, FirstGoal(screen.levelInfo.get()), screen.GameLogic.Get(),
                      screen.levelNumber);
        popup.onQuit = screen.IfAlive([](GameScreen& s) {
            s.CloseTopCanvas();
            s.StartRoutine(s.OpenLosePopupAsync());
        });
        screen.OpenTopCanvas();
    }));
}

void GameScreen::OnGameContinued() {
    ++counts.gameContinued;
    if (Chef* cook = chef.Get()) cook->PlayIdleAnimation();
    CloseTopCanvas();
    UnlockInput();
}

engine::Routine GameScreen::OpenLosePopupAsync() {
    const float wait = LoseWait();
    co_await engine::Seconds(wait);
    OpenRetryPopup();
}

void GameScreen::OpenRetryPopup() {
    PenalizePlayer();
    OpenPopup<StartGamePopup>([self = engine::Ref<GameScreen>(this)](StartGamePopup& popup) {
        const GameScreen* screen = self.Get();
        popup.LoadLevelData(screen && screen->levelInfo ? screen->levelInfo->Number : 1);
        popup.setupForRetry();
    });
}

bool GameScreen::AttemptAtStake() const { return level && !attemptSettled_; }

void GameScreen::PenalizePlayer() {
    ++counts.livesTaken;
    attemptSettled_ = true;  // the give-up is paid for
    EndLevelLinks::RemoveLife();
}

bool GameScreen::GiveUpLevel() {
    // The life goes with the level left: a change refused while another runs takes nothing. The
    // scene is replaced only at the end of the fade, after the writes below.
    if (!LeaveLevel()) return false;
    PenalizePlayer();
    PPLevelData::setLastLevelFailed(levelNumber);
    EndLevelLinks::TrackLevelFailed(EndLevelLinks::RemainingBubbles(GameLogic.Get()));
    return true;
}

bool GameScreen::LeaveLevel() {
    ScreenTransition* change = screenTransition.Get();
    if (!change) {
        engine::World::Current().LoadScene(ScreenTransition::kMapSceneName);
        return true;
    }
    return change->PerformTransition();
}

void GameScreen::OnGameRestarted() {
    ++counts.gameRestarted;
    if (!Wired()) return;
    // Covers, webs and wings ride on their bubbles: they go back first, then whatever the last
    // attempt left on the board or in the launcher.
    std::vector<PooledObject*> riders;
    std::vector<PooledObject*> bubbles;
    if (engine::GameObject* grid = GameScroll->bubbleGrid.Get())
        for (PooledObject* pooled : grid->GetComponentsInChildren<PooledObject>(false)) {
            engine::GameObject* object = pooled->GetGameObject();
            const bool rider = object->GetComponent<BubbleCover>() || object->GetComponent<BlockerSpiderWeb>() ||
                               object->GetComponent<BlockerFlyingBubble>();
            (rider ? riders : bubbles).push_back(pooled);
        }
    for (const engine::Ref<Bubble>* slot :
         {&PlayerBubbles->primaryBubble, &PlayerBubbles->secondaryBubble, &PlayerBubbles->tertiaryBubble,
          &PlayerBubbles->currentBubble})
        if (Bubble* bubble = slot->Get())
            if (auto* pooled = bubble->GetGameObject()->GetComponent<PooledObject>()) bubbles.push_back(pooled);
    std::vector<engine::Ref<engine::GameObject>> order;
    for (PooledObject* pooled : riders) order.emplace_back(pooled->GetGameObject());
    for (PooledObject* pooled : bubbles) order.emplace_back(pooled->GetGameObject());
    for (const auto& object : order)
        if (engine::GameObject* o = object.Get(); o && o->ActiveInHierarchy()) PooledObject::ReturnToPool(o);
    ResetObjectPools();
    // The chef stands through the fly-in, as at the level's first start.
    if (Chef* cook = chef.Get())
        if (engine::SkeletonAnimation* look = cook->animator.Get()) look->SetEnabled(true);
    engine::Log::Info("game restarted");
    attemptSettled_ = false;
    GameLogic->Reset();
    GameScroll->Reset();
    tilePositions.clear();
    BubbleFactory->Reset();
}

}  // namespace Vorrendal
