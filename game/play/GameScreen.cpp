/*
 * Runs a level from loading to leaving, and builds the scene it is played in. OnStarted measures
 * the tile, fills the pools, builds the board through InitializeLevel and starts the fly-in;
 * levelStartScrollCompleted then leads through the popups to firstAttemptFlow and
 * levelStartPopupsCompleted, where play begins. A win goes through OpenWinPopupAsync, StoreWin and
 * OpenWinPopup, a loss through the continue or the retry popup. These steps share level,
 * levelInfo, the tile sizes and tilePositions, which must be set before other objects receive
 * them. winToStore_ and attemptSettled_ record what the end of the attempt still owes.
 */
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
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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
#include "game/board/ListShuffle.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/board/Sidewalls.h"
#include "game/board/TopBound.h"
#include "game/data/PPLevelData.h"
#include "game/economy/CheckForFreeLives.h"
#include "game/frame/AlertPopup.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/ScreenTransition.h"
#include "game/frame/SoundPlayer.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/AlmostThere.h"
#include "game/play/Bird.h"
#include "game/play/Chef.h"
#include "game/play/ContinuePopup.h"
#include "game/play/EndLevelLinks.h"
#include "game/play/FirstAttemptPopup.h"
#include "game/play/FixedAspectRatio.h"
#include "game/play/GameScroll.h"
#include "game/play/GameUi.h"
#include "game/play/HUDGoals.h"
#include "game/play/IdleStateAnimation.h"
#include "game/play/InGameBoostersWidget.h"
#include "game/play/InputDetector.h"
#include "game/play/LevelGoal.h"
#include "game/play/LevelObjectivePopup.h"
#include "game/play/Orb.h"
#include "game/play/PausePopup.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/PredictionBubble.h"
#include "game/play/ScoreText.h"
#include "game/play/Shooter.h"
#include "game/play/StartGamePopup.h"
#include "game/play/TileSize.h"
#include "game/play/WinPopup.h"
#include "game/tutorials/TutorialManager.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("GameScreen: ");

// The first goal alone decides the mode. A missing record, an empty goal list or an empty first
// entry counts as ClearAllBubbles, so callers need no check of their own.
LevelObjectiveType FirstGoalType(const LevelInfo* info) {
    if (!info || info->Goals.empty() || !info->Goals[0]) return LevelObjectiveType::ClearAllBubbles;
    return info->Goals[0]->GetLevelType();
}

// A record the screen can build: a mode, a size, and the rows it names.
bool IsPlayable(const LevelInfo* info) {
    // Two columns are the least because odd rows hold one cell fewer, and a single column would
    // leave them empty. Tiles may hold more rows than Rows but not fewer, since CreateLevel
    // indexes it by row number without a check.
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

// The order matters: the board, the walls and the camera size are multiples of the tile, and the
// pools must be filled before the factory creates bubbles for the board. After a failed load
// InitializeLevel leaves level empty, and that is the sign to stop here.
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
    // The scroll is prepared before its routine starts, and after InitializeLevel, because the
    // scroller receives the level, the positions and the top line there.
    scroll->prepareLevelStartScroll();
    StartRoutine(scroll->playLevelStartScroll());
    engine::Log::Info(WithNumber("Starting Level = ", levelNumber));
    engine::Log::Info(WithNumber("Previous number of stars on the level = ", previousStarCount));
}

void GameScreen::MeasureTile() {
    // Width and height share one value. When the red bubble gives no radius, 0.285 takes its
    // place, so that the sizes multiplied from the tile still have something to work with.
    tileWidth = tileHeight = TileSizeFromRadius(RedBubbleRadius(BubblePool.Get()).value_or(0.285f));
}

// BubblePool and FxPool may each be missing; their objects are then null and are passed over. The
// score labels have a pool outside both trees, so it is handled separately, here and in
// ResetObjectPools.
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

// Writes a shuffled copy of the colours, so the record keeps its own order. The count tells how
// many keys are valid: after a level with 6 colours, one with 4 overwrites keys 0 to 3 and leaves
// 4 and 5 with their old values.
void GameScreen::StoreShuffledColors(const LevelInfo& info) {
    std::vector<ColorBubbleType> colours = info.AvailableColors;
    ListShuffle::Shuffle(colours);
    engine::PrefsStore& store = engine::PrefsStore::Current();
    store.SetInt(BubbleFactory::kColorCountKey, static_cast<int32_t>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i)
        store.SetInt(BubbleFactory::ColorKey(static_cast<int>(i)), static_cast<int32_t>(colours[i]));
}

// Builds an attempt from the stored level number. The factory is prepared before CreateLevel asks
// it for bubbles, and PostTurnSetup follows because it takes the filled level. The bird setup also
// comes after CreateLevel, as it hangs the birds on the top line drawn there. The shooter, the
// queue, the logic and the scroller come last and receive finished data.
void GameScreen::InitializeLevel() {
    ++levelsInitialized;
    if (!Wired()) return;
    // A stored 0 means no level was chosen, and levelNumber keeps the value it has.
    if (const int stored = PPLevelData::getLastPlayedLevel(); stored != 0) levelNumber = stored;
    if (!LoadLevel(levelNumber)) return;
    // Read for every attempt: a replay in place starts from the stars its last win stored.
    previousStarCount = PPLevelData::getLevelStars(levelNumber);
    // The colours are shuffled just for a level reached by Next; on other starts the stored order
    // stays as it was. This has to happen before PreLevelInitialize.
    if (PPLevelData::isNextLevelCall) StoreShuffledColors(*levelInfo);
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

// levelInfo is replaced after the check has passed, so a record that cannot be played leaves the
// previous one in place for the caller to deal with.
bool GameScreen::LoadRecord(int levelNum) {
    std::shared_ptr<LevelInfo> record = ChapterAssetsManager::Instance()->getLevelInfo(levelNum);
    if (!IsPlayable(record.get())) return false;
    levelInfo = std::move(record);
    return true;
}

// Loads the record, derives the board's measures from it and announces it. The listeners to
// LevelLoaded run inside the Raise call, so baseOrthographicSize and the layout must be ready
// before it, and a camera changed by a listener is already in effect when CreateLevel runs.
bool GameScreen::LoadLevel(int levelNum) {
    if (!LoadRecord(levelNum)) {
        // A corrupt store or file never crashes the game, and never overwrites progress.
        engine::Log::Error(WithNumber("GameScreen: no playable level ", levelNum));
        // Level 1 is the substitute for a level that cannot be played, so a failure of level 1
        // itself is not tried a second time. If 57 is missing, level 1 is loaded, levelNumber
        // becomes 1 and playingFallback_ keeps firstAttemptFlow from writing attempt data.
        if (levelNum == 1 || !LoadRecord(1)) {
            // Both are cleared together: OnStarted and AttemptAtStake test level, and a leftover
            // board would look like an attempt in progress.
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
    // Rows overlap, so the height is one full tile plus one row step for each further row: 10 rows
    // take tileHeight and 9 steps.
    totalHeight = tileHeight + rowStep * static_cast<float>(level->Rows - 1);
    // Half the height of a 9:16 view that shows the board's width plus 2 percent. With a tile of
    // 0.5 and 12 columns the view is 6.12 wide and 10.88 high, which gives a size of 5.44.
    baseOrthographicSize = tileWidth * static_cast<float>(level->Columns) * 1.02f * 1.7777778f * 0.5f;
    // The 9:16 fit; the camera fitter refits other shapes when it hears the record.
    if (engine::Camera* camera = engine::Camera::Main()) camera->SetOrthographicSize(baseOrthographicSize);
    PlaceLayout();
    LevelLoaded.Raise(*levelInfo);
    return true;
}

// Places the launcher, the chef, the walls and the fall pivots in world units from the lower edge
// of the 9:16 view. It reads baseOrthographicSize and not the camera, so the launcher keeps its
// place relative to the board's origin when a taller screen gets a larger camera size.
void GameScreen::PlaceLayout() {
    const float bottom = -baseOrthographicSize;
    const float launcherY = bottom + kLauncherAboveBottom;
    auto place = [](const engine::Ref<engine::GameObject>& object, engine::Vec3 at) {
        if (engine::GameObject* o = object.Get()) o->SetPosition(at);
    };
    place(primaryPivot, {0, launcherY, 0});
    place(launcherBase, {0, launcherY, 0});
    // The launcher's picture is sized in tiles so that it keeps its proportion to the bubbles when
    // a level with another tile size is loaded.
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
    // The box is centred on its object, so the height is measured first and half of it is added to
    // the bottom to find the centre.
    const float wallHeight = kWallTop - wallBottom;
    for (const auto& [wall, side] : {std::pair{leftWall, -1.0f}, std::pair{rightWall, 1.0f}}) {
        engine::GameObject* object = wall.Get();
        if (!object) continue;
        // Half a thickness is added so that the inner face, not the centre, lies on the board's
        // edge. With a total width of 6 and walls 1 thick the centres are at -3.5 and 3.5 and the
        // inner faces at -3 and 3.
        object->SetPosition({side * (totalWidth * 0.5f + kWallThickness * 0.5f), wallBottom + wallHeight * 0.5f, 0});
        if (auto* box = object->GetComponent<engine::BoxCollider2D>()) box->SetSize({kWallThickness, wallHeight});
    }
    if (engine::GameObject* helperObject = fallHelper.Get())
        if (auto* helper = helperObject->GetComponent<BubbleFallHelper>()) {
            // This is one third of the view's height above its lower edge: with a base size of 5.4
            // the bottom is at -5.4 and the line at -5.4 + 3.6 = -1.8.
            const float line = bottom + baseOrthographicSize * 2.0f / 3.0f;
            place(helper->bottomLinePivot, {0, line, 0});
            place(helper->primaryPivot, {0, launcherY, 0});
            place(helper->secondaryPivot, {0.6f, launcherY - 0.6f, 0});
            place(helper->tertiaryPivot, {-0.6f, launcherY - 0.6f, 0});
            place(helper->collectionPivot, {0, bottom + 0.5f, 0});
        }
}

// Works in two passes: first the local position of each cell, then the bubbles placed on them. The
// positions are kept in tilePositions, which InitializeLevel later passes to the logic and the
// scroller, so they cover empty cells too.
void GameScreen::CreateLevel() {
    const float s = LevelUtils::getHeightOffset(tileWidth, tileWidth * 0.5f);
    tilePositions.assign(static_cast<size_t>(level->Rows), {});
    for (int r = 0; r < level->Rows; ++r) {
        auto& row = tilePositions[static_cast<size_t>(r)];
        const int count = level->Columns - (r % 2);
        // Odd rows are shifted by half a tile and have one cell fewer, which keeps both kinds of
        // row inside the walls. With a tile of 1 and 6 columns, row 0 runs from x -2.5 to 2.5 and
        // row 1 from -2 to 2.
        const float o = (r % 2 == 0) ? tileWidth * 0.5f : tileWidth;
        for (int c = 0; c < count; ++c)
            row.push_back({o + tileWidth * static_cast<float>(c) - totalWidth * 0.5f,
                           -s * static_cast<float>(r) - tileHeight * 0.5f});
    }
    const engine::Camera* camera = engine::Camera::Main();
    // Asked of the camera itself because the fit to the screen may have changed its size since
    // LoadLevel; the base size serves when there is no camera.
    const float topY =
        camera ? camera->ScreenToWorldPoint({0, static_cast<float>(camera->PixelHeight()), 0}).y : baseOrthographicSize;

    engine::GameObject* grid = GameScroll->bubbleGrid.Get();
    Vorrendal::BubbleFactory* factory = BubbleFactory.Get();
    for (int r = 0; r < level->Rows; ++r) {
        const auto& tiles = levelInfo->Tiles[static_cast<size_t>(r)].Tiles;
        const auto& cells = level->Tiles[static_cast<size_t>(r)];
        // The shortest of the three lists ends the row. A record row with too few tiles leaves the
        // remaining cells empty, and surplus tiles are ignored.
        for (size_t c = 0; c < cells.size() && c < tiles.size() && c < tilePositions[static_cast<size_t>(r)].size();
             ++c) {
            engine::GameObject* object = factory->CreateBubble(tiles[c]);
            // The factory may return nothing for a tile; the cell then stays empty while its
            // position remains known.
            if (!object) continue;
            auto* bubble = object->GetComponent<Bubble>();
            // The parent is set first and the position after it, because the position is local to
            // the grid.
            object->SetParent(grid, false);
            object->SetLocalPosition(engine::Vec3(tilePositions[static_cast<size_t>(r)][c]));
            level->Tiles[static_cast<size_t>(r)][c] = bubble;
            bubble->Row = r;
            bubble->Column = static_cast<int>(c);
            // Webs and wings are added after the bubble has its parent, cell, row and column, so
            // that the factory receives a bubble already in its place.
            if (bubble->hasSpiderWeb) factory->AddSpiderWeb(bubble);
            if (bubble->isFlyingBubble) {
                factory->AddFlyingWings(bubble);
                level->containsFlyingBubbles = true;
            }
        }
    }
    // Must run while the grid is still in its resting place: DrawTopLine reads the top row's world
    // height and uses it as a local one, and the lift below would be counted a second time.
    DrawTopLine();
    if (grid) {
        // Above the top of the view, for the fly-in.
        const engine::Vec3 at = grid->Position();
        // The grid hangs down from its origin by totalHeight, so this lift puts its lower edge on
        // the view's upper edge. From y 0, with a top at 5.44 and a height of 8, the origin goes
        // to 13.44 and the lowest row ends at 5.44.
        grid->SetPosition({at.x, at.y + topY + totalHeight, at.z});
    }
}

// The bubbles of a row share one height, so the first one found is enough. An empty top row and a
// missing level both give 0.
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
    // The line sits 0.11 above the top row's upper edge. With the grid at the origin the row's
    // centre is at minus half a tile, the two halves cancel out and the line's y is 0.11.
    line->SetLocalPosition({local.x, GetTopRowHeight() + tileHeight * 0.5f + 0.11f, local.z});
    // Exactly between the walls, so a bounced ray never ends on the line beyond a wall.
    if (auto* box = line->GetComponent<engine::BoxCollider2D>()) box->SetSize({totalWidth, 0.1f});
    if (auto* sprite = line->GetComponent<engine::SpriteRenderer>()) sprite->SetSize({totalWidth, 0.12f});
}

// Hangs both parent birds on the top line, so they move with it when the grid scrolls. It depends
// on DrawTopLine having run; without a line nothing is created.
void GameScreen::setupForBirdLevel() {
    engine::GameObject* line = topLine.Get();
    if (!line) return;
    engine::World& world = GetGameObject()->GetWorld();
    auto make = [&](const engine::Template& tmpl, const char* name, engine::Vec3 local) {
        // A missing template still yields an object, an empty one under the given name, so
        // GOBirdMother and GOBirdFather are set either way.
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
    const engine::Ref<GameScreen> self(this);
    OpenPopup<StartGamePopup>(
        kStartGamePopup,
        [self](StartGamePopup& popup) {
            GameScreen* screen = self.Get();
            if (!screen) return;
            popup.LoadLevelData(screen->levelNumber);
            popup.setupForNextLevel();
            popup.OnClose.Add([self] {
                GameScreen* s = self.Get();
                if (!s) return;
                // InitializeLevel has set up the queue once already, before the player could
                // choose boosters. The second setup must come before firstAttemptFlow, which leads
                // to the spawning of the first bubbles.
                if (s->PlayerBubbles) s->PlayerBubbles->Initialize(s->levelInfo, s->level, s->GameLogic.Get());
                s->firstAttemptFlow();
            });
        },
        true);
}

void GameScreen::openObjectivePopup() {
    // Popup callbacks hold a reference that is looked up on use instead of a bare this, because
    // the popup can close after the screen is gone.
    const engine::Ref<GameScreen> self(this);
    OpenPopup<LevelObjectivePopup>(
        kObjectivePopup,
        [self](LevelObjectivePopup& popup) {
            GameScreen* screen = self.Get();
            if (!screen) return;
            popup.SetGoals(screen->levelInfo);
            popup.OnClose.Add([self] {
                if (GameScreen* s = self.Get()) s->firstAttemptFlow();
            });
        },
        true);
}

// Announces the start, settles whether this is a first attempt and goes on to
// levelStartPopupsCompleted, directly or through the notice. It is the one place where
// isFirstAttempt is set to true here, and StoreWin reads that flag for the golden pin.
void GameScreen::firstAttemptFlow() {
    ++levelStartedRaised;
    LevelStartedEvent.Raise(levelNumber);
    // Both stored values must agree: the level's own status is still true and no level as high was
    // attempted before. With 12 as the last attempted level, 13 can be a first attempt and 12
    // cannot.
    const bool firstAttempt = PPLevelData::getLevelAttemptStatus(levelNumber) &&
                              PPLevelData::getLastLevelAttempted() < levelNumber;
    // A level played in place of a missing one writes nothing.
    if (firstAttempt && !playingFallback_) {
        // The attempt is recorded before the notice opens, so quitting during play still uses up
        // the first try.
        PPLevelData::setLevelAttemptStatus(levelNumber);
        PPLevelData::setLastLevelAttempted(levelNumber);
        if (GameLogic && GameLogic->gameState) GameLogic->gameState->isFirstAttempt = true;
        const TutorialManager* tutorials = tutorialManager.Get();
        // A tutorial takes the place of the notice: the attempt still counts as the first, but the
        // chain goes straight on.
        const bool tutorialDue = tutorials && (tutorials->shouldShowTutorial || tutorials->isPreGameTutorialLevel());
        if (!tutorialDue) {
            const engine::Ref<GameScreen> self(this);
            _openFirstAttemptPopup([self] {
                if (GameScreen* s = self.Get()) s->levelStartPopupsCompleted();
            });
            return;
        }
    }
    levelStartPopupsCompleted();
}

// The caller's next step is attached to the popup's close, so the start chain continues whichever
// way the notice ends.
void GameScreen::_openFirstAttemptPopup(std::function<void()> onClose) {
    OpenPopup<FirstAttemptPopup>(
        kFirstAttemptPopup,
        [self = engine::Ref<GameScreen>(this), onClose = std::move(onClose)](FirstAttemptPopup& popup) {
            // No dimming: the panel left by the notice before must not show through.
            if (GameScreen* screen = self.Get())
                if (engine::GameObject* panel = screen->Panel())
                    if (auto* image = panel->GetComponent<engine::ui::Image>()) {
                        // A fade still running on the panel would write its own colour over the
                        // clear one in the next frames, so it is stopped first.
                        engine::Tween::KillTweensOf(panel);
                        image->SetColor({0, 0, 0, 0});
                    }
            if (onClose) popup.OnClose.Add(onClose);
        },
        false);
}

// Starts from the group's present alpha, so something already visible does not blink. An object
// without a CanvasGroup is just switched on.
void GameScreen::FadeIn(engine::GameObject* object, float seconds) {
    if (!object) return;
    object->SetActive(true);
    auto* group = object->GetComponent<engine::ui::CanvasGroup>();
    if (!group) return;
    // The tween below names the group as its target, and that is how a second call finds the
    // earlier fade and stops it before the two write to the same alpha.
    engine::Tween::KillTweensOf(group);
    engine::Tween::To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                             seconds)
        .SetTarget(group);
}

// The last step of the start chain: shows the HUD and the launcher, fills the queue and starts the
// game. With a tutorial the start is left to completeTutorial, and since CanPlayerShoot asks for
// GameStarted, ordinary shooting waits until then.
void GameScreen::levelStartPopupsCompleted() {
    FadeIn(GOHUDCanvas.Get(), 1.0f);
    if (engine::GameObject* base = launcherBase.Get()) base->SetActive(true);
    PlayerBubbles->SpawnInitialBubbles();
    chargedShotActive = false;
    // A fill rate of 0 marks a level without the charged shot; its object then stays as it was and
    // chargedShotActive remains false.
    if (levelInfo && levelInfo->chargedShotMatchFillRate != 0) {
        FadeIn(GOChargedShot.Get(), 1.0f);
        chargedShotActive = true;
    }
    if (TutorialManager* tutorials = tutorialManager.Get(); tutorials && tutorials->shouldShowTutorial) {
        tutorials->showTutorial();
        return;
    }
    GameLogic->StartGame();
    // Timer levels scroll by themselves, so their scroll is released together with the start of
    // the game and not earlier.
    if (FirstGoalType(levelInfo.get()) == LevelObjectiveType::Timer) GameScroll->isScrollDisabled = false;
}

// Does what levelStartPopupsCompleted left undone when it handed over to the tutorial. A change to
// the start of play there has to be made here too.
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

// The gate for a shot: the queue and the logic exist, bubbles are left, input is free, the game
// has started and no popup is open. IsInputLocked alone is therefore not enough to tell whether a
// shot is possible.
bool GameScreen::CanPlayerShoot() const {
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    return queue && queue->NumBubblesLeft > 0 && !IsInputLocked && logic && logic->GameStarted && !HasOpenPopups();
}

// A request and not a guarantee: during a chain the lock stays on, and another call is needed
// after the chain has ended. The counter includes refused calls.
void GameScreen::UnlockInput() {
    ++unlockInputCalls;
    // A chain of boosters or voids is still resolving: the shot is not over.
    if (const Vorrendal::GameLogic* logic = GameLogic.Get();
        logic && (logic->IsChainingBoosters || logic->IsChainingVoids))
        return;
    IsInputLocked = false;
}

// Has no effect once the game has ended or the end sequence plays. Otherwise a running aim is
// broken off first, then scroll and input are stopped, so the board stands still behind the popup.
// onGameResumed reverses the last two.
void GameScreen::OnPauseButtonPressed() {
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    const Vorrendal::PlayerBubbles* queue = PlayerBubbles.Get();
    if ((logic && logic->gameHasEnded) || (queue && queue->isPlayingEndGameSequence)) return;
    if (Vorrendal::Shooter* shooter = Shooter.Get()) shooter->Interupt();
    if (Vorrendal::GameScroll* scroll = GameScroll.Get()) scroll->isScrollDisabled = true;
    IsInputLocked = true;
    OpenPopup<PausePopup>(kPausePopup, {}, true);
}

// The scroll is released at once, but the input goes through UnlockInput, so a pause taken in the
// middle of a chain does not open it too early.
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

// Pushes the bubbles of one row away from the shot bubble, limited to its own column and the ones
// beside it: for a shot in column 4 these are 3, 4 and 5. A row outside the board is ignored, so
// callers may pass the row above the first or below the last.
void GameScreen::MoveNeighbours(Bubble* shotColorBubble, int row, float strength) {
    ++moveNeighboursCalls;
    if (!shotColorBubble || !level || row < 0 || row >= level->Rows) return;
    const engine::Vec3 from = shotColorBubble->GetGameObject()->Position();
    for (const auto& cell : level->Tiles[static_cast<size_t>(row)]) {
        Bubble* b = cell.Get();
        if (!b || std::abs(b->Column - shotColorBubble->Column) > 1) continue;
        engine::Vec3 dir = b->GetGameObject()->Position() - from;
        const float length = dir.Length();
        // If the shot bubble lies in this row it meets itself at distance 0. The check avoids a
        // division by zero, and the zero direction means it does not move.
        dir = length > 0 ? dir / length : engine::Vec3{};
        ShakeBubble(b, dir, strength);
    }
}

// Moves the bubble's picture out and back while the bubble object itself stays in its cell, so
// positions read by the game are not disturbed. The moves are relative and blendable, so shakes
// that overlap add up and still end where they began.
engine::Sequence GameScreen::ShakeBubble(Bubble* bubble, engine::Vec3 offsetDir, float strength) {
    auto shake = [&](engine::GameObject* target) {
        engine::Sequence seq = engine::Sequence::Create();
        seq.Append(engine::Tween::BlendableMoveBy(target, offsetDir * strength, 0.15f).SetEase(engine::Ease::Linear));
        // The way back is the same distance reversed and a little slower: out for 0.15 s, back for
        // 0.2 s, 0.35 s in total.
        seq.Append(engine::Tween::BlendableMoveBy(target, offsetDir * -strength, 0.2f).SetEase(engine::Ease::Linear));
        seq.SetLink(target);
        return seq;
    };
    engine::GameObject* object = bubble ? bubble->GetGameObject() : nullptr;
    if (!object || object->ChildCount() == 0) return engine::Sequence::Create();
    engine::Sequence first = shake(object->GetChild(0));
    const auto* colour = bubble->colorBubble();
    // A covered colour bubble has two pictures to move, and the cover is the second child. Both
    // shakes run, but the caller gets the cover's sequence.
    if (colour && colour->CoverType != CoverType::None && object->ChildCount() > 1) return shake(object->GetChild(1));
    return first;
}

void GameScreen::startLevelScroll() { engine::Log::Info("Game screen scrolling"); }

// ---------------------------------------------------------------------------------------------
// The end of a level

void GameScreen::OpenLevelCompletedAnimation() {
    ++levelCompletedAnimations;
    attemptSettled_ = true;  // won: leaving now gives nothing up
    if (!(GameLogic && GameLogic->GOBird)) SoundPlayer::PlaySoundFx("LevelComplete", 1);
}

// The text and the callback are copied into the setup function, so they do not depend on the
// caller's variables still existing when it runs. Without a callback the popup just closes.
void GameScreen::ShowAlert(const std::string& text, std::function<void()> onOk) {
    lastAlert_ = text;
    engine::Log::Info("GameScreen alert: " + text);
    OpenPopup<AlertPopup>(
        kAlertPopup,
        [text, onOk = std::move(onOk)](AlertPopup& popup) {
            popup.SetText(text);
            if (onOk) popup.AddClosePressedCallback(onOk);
        },
        true);
}

void GameScreen::CloseLevelCompletedAnimation() {
    if (engine::GameObject* animation = levelCompletedAnimation.Get()) animation->GetWorld().Destroy(animation);
}

// winToStore_ is raised before the wait, so a quit during it can still store the win through
// OnApplicationQuit. After the wait the win is stored first and shown second, because the popup
// relies on the old score that StoreWin sets aside.
engine::Routine GameScreen::OpenWinPopupAsync() {
    ++winPopups;
    winToStore_ = true;
    if (Chef* cook = chef.Get()) cook->PlayGameOverReactionAnimation(true);
    co_await engine::Seconds(kWinPopupDelay);
    // Looked up after the wait and not before, as the objects may have gone in the meantime.
    Vorrendal::GameLogic* logic = GameLogic.Get();
    if (!logic || !logic->gameState || !levelInfo) co_return;
    StoreWin(WinScore(logic->gameState->Score), true);
    OpenWinPopup();
}

// A win declared with a given number of stars counts as the threshold of that star instead of the
// points reached: with winWithStars 2 the result is Star2Score, and a value of 5 is cut to 3 and
// gives Star3Score. Other wins keep their score.
int GameScreen::WinScore(int score) const {
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    if (!logic || !levelInfo || !(logic->winGame && logic->winWithStars >= 1)) return score;
    const int thresholds[] = {levelInfo->Star1Score, levelInfo->Star2Score, levelInfo->Star3Score};
    return thresholds[std::min(logic->winWithStars, 3) - 1];
}

// Adds up the points already earned but not yet in the score: the end bonus and the bubbles still
// falling. The sum is kept in 64 bits and then limited to the range of an int, so a large bonus
// cannot overflow.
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
    // The score is widened before the addition and the sum is cut to the largest int afterwards,
    // so it cannot wrap to a negative value and lose the stars.
    const int64_t reached = static_cast<int64_t>(logic->gameState->Score) + PointsToCome();
    engine::Log::Info("GameScreen: the game quits before the win was stored; storing it now");
    // With false the scoreboard and the popup are not given the old score, since no win popup will
    // be shown.
    StoreWin(WinScore(static_cast<int>(std::min<int64_t>(reached, std::numeric_limits<int>::max()))), false);
}

// Writes a win to the stored progress one time: the flag is cleared on entry, so of the popup's
// way and the quit's way the second finds nothing to do. Stars and score are replaced by better
// values and not by worse ones, so replaying a level cannot lower them.
void GameScreen::StoreWin(int score, bool popupFollows) {
    const Vorrendal::GameLogic* logic = GameLogic.Get();
    if (!winToStore_ || !logic || !logic->gameState || !levelInfo) return;
    winToStore_ = false;
    const LevelInfo& info = *levelInfo;
    int next = PPLevelData::getNextLevel();
    // A stored 0 means no progress yet and is read as level 1, so that winning level 1 on a new
    // store unlocks level 2.
    if (next == 0) next = 1;
    // Progress moves when the won level is the next one due. With 13 due, winning 13 stores 14 and
    // reports the level up, while a replay of 5 changes neither.
    if (next == info.Number) {
        PPLevelData::setNextLevel(info.Number + 1);
        PPLevelData::setUnlockedNextLevel(true);
        EndLevelLinks::TrackLevelUp(logic->bubblesLeftOnWin);
    }
    // The thresholds are tested from the top and reaching one exactly is enough: with 1000, 2000
    // and 3000, a score of 2000 gives 2 stars and 999 gives none.
    const int stars = score >= info.Star3Score ? 3 : score >= info.Star2Score ? 2 : score >= info.Star1Score ? 1 : 0;
    if (PPLevelData::getLevelStars(info.Number) < stars) EndLevelLinks::SaveLevelStars(info.Number, stars);
    // The old best goes to the scoreboard and the popup before the new one is stored.
    const int old = EndLevelLinks::StoredLevelScore(info.Number);
    if (popupFollows) {
        EndLevelLinks::SetOldScore(old);
        WinPopup::previousScore = old;
    }
    if (old < score) EndLevelLinks::SaveLevelScore(info.Number, score);
    // The pin depends on the first attempt alone and not on the number of stars.
    if (logic->gameState->isFirstAttempt) PPLevelData::setGoldenPinStatusForLevel(info.Number);
}

void GameScreen::OpenWinPopup() {
    const engine::Ref<GameScreen> self(this);
    OpenPopup<WinPopup>(
        kWinPopup,
        [self](WinPopup& popup) {
            GameScreen* screen = self.Get();
            if (!screen) return;
            // previousStarCount was read in InitializeLevel, before StoreWin could raise the
            // stored stars, so the popup can still tell old stars from new ones.
            PPLevelData::setTemporaryPreviousLevelStar(screen->previousStarCount);
            popup.previousStarCount = screen->previousStarCount;
            popup.FxPool = screen->FxPool;
            if (screen->GameLogic && screen->GameLogic->gameState && screen->levelInfo)
                popup.setLevelData(*screen->GameLogic->gameState, *screen->levelInfo);
            screen->HidePlayBehindWin();
        },
        true);
}

// The HUD and the launcher's base come back in levelStartPopupsCompleted, the chef's picture in
// OnGameRestarted. Something else hidden here needs a matching step there, or it stays hidden in a
// replay.
void GameScreen::HidePlayBehindWin() {
    if (engine::GameObject* hud = GOHUDCanvas.Get()) hud->SetActive(false);
    if (engine::GameObject* base = launcherBase.Get()) base->SetActive(false);
    if (Chef* cook = chef.Get())
        if (engine::SkeletonAnimation* look = cook->animator.Get()) look->SetEnabled(false);
}

// Lets the chef's losing clip finish before a popup covers it: a clip of 2 s gives 2 s plus
// kAfterLoseClip. Without a chef the fixed part alone remains.
float GameScreen::LoseWait() const {
    const Chef* cook = chef.Get();
    return (cook ? cook->ClipDuration(cook->lose) : 0.0f) + kAfterLoseClip;
}

// Offers to go on after the shots have run out: the chef's reaction and the sound start together,
// and the popup follows when the clip has had its time.
engine::Routine GameScreen::ContinuePopupAsync() {
    ++continuePopups;
    Chef* cook = chef.Get();
    if (cook) cook->PlayGameOverReactionAnimation(false);
    SoundPlayer::PlaySoundFx(GameLogic && GameLogic->GOBird ? "BirdLose" : "NormalLose", 1);
    // Worked out before the wait: GCC 12 evaluates both arms of a conditional inside co_await.
    const float wait = LoseWait();
    co_await engine::Seconds(wait);
    OpenContinuePopup();
}

// Opens the top canvas along with the popup; it has a higher sorting order than the popups and so
// lies above them. OnGameContinued closes it again.
void GameScreen::OpenContinuePopup() {
    const engine::Ref<GameScreen> self(this);
    OpenPopup<ContinuePopup>(
        kContinuePopup,
        [self](ContinuePopup& popup) {
            GameScreen* screen = self.Get();
            if (!screen) return;
            popup.SetInfo(screen);
            screen->OpenTopCanvas();
        },
        true);
}

// Returns to play after a continue. The input is released last and through UnlockInput, so a chain
// that still runs keeps it locked.
void GameScreen::OnGameContinued() {
    ++gameContinued;
    if (Chef* cook = chef.Get()) cook->PlayIdleAnimation();
    CloseTopCanvas();
    UnlockInput();
}

// Uses the same wait as ContinuePopupAsync but starts neither the reaction nor the sound; it goes
// straight to the retry popup.
engine::Routine GameScreen::OpenLosePopupAsync() {
    const float wait = LoseWait();
    co_await engine::Seconds(wait);
    OpenRetryPopup();
}

// The life is taken before the popup opens, so the popup's setup runs after the loss has been
// counted. Should the screen or its record be gone, the popup shows level 1.
void GameScreen::OpenRetryPopup() {
    PenalizePlayer();
    const engine::Ref<GameScreen> self(this);
    OpenPopup<StartGamePopup>(
        kStartGamePopup,
        [self](StartGamePopup& popup) {
            GameScreen* screen = self.Get();
            popup.LoadLevelData(screen && screen->levelInfo ? screen->levelInfo->Number : 1);
            popup.setupForRetry();
        },
        true);
}

void GameScreen::OpenCoinsPopup() { OpenPopup<Popup>(kStorePopup, {}, true); }

// True while leaving would mean giving up: a level is loaded and the attempt is neither won nor
// paid for. OnGameRestarted puts the new attempt at stake again.
bool GameScreen::AttemptAtStake() const { return level && !attemptSettled_; }

// Takes a life on each call without looking at attemptSettled_; a caller that may come here twice
// has to ask AttemptAtStake first.
void GameScreen::PenalizePlayer() {
    ++livesTaken;
    attemptSettled_ = true;  // the give-up is paid for
    EndLevelLinks::RemoveLife();
}

// The return value tells whether the way out has begun. Without a transition object the map is
// loaded directly and the answer is true; otherwise the transition decides.
bool GameScreen::LeaveLevel() {
    ScreenTransition* change = screenTransition.Get();
    if (!change) {
        engine::World::Current().LoadScene(ScreenTransition::kMapSceneName);
        return true;
    }
    return change->PerformTransition();
}

// Clears the finished attempt so the scene can be used again without loading it. Pooled objects go
// back while the grid and the queue still know them; the pools, the logic, the scroller and the
// factory are reset after that.
void GameScreen::OnGameRestarted() {
    ++gameRestarted;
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
    // Launcher bubbles are collected from the queue's slots, because they need not be children of
    // the grid. A slot may be empty or hold a bubble without a pooled part, and both are passed
    // over.
    for (const engine::Ref<Bubble>* slot :
         {&PlayerBubbles->primaryBubble, &PlayerBubbles->secondaryBubble, &PlayerBubbles->tertiaryBubble,
          &PlayerBubbles->currentBubble})
        if (Bubble* bubble = slot->Get())
            if (auto* pooled = bubble->GetGameObject()->GetComponent<PooledObject>()) bubbles.push_back(pooled);
    // The list holds references instead of bare pointers, since returning one object can affect
    // others further down. An entry that is gone or inactive when its turn comes is skipped.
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
    // From here the next attempt can cost a life again, whether the last one was won or paid for.
    attemptSettled_ = false;
    GameLogic->Reset();
    GameScroll->Reset();
    tilePositions.clear();
    BubbleFactory->Reset();
}

// ---------------------------------------------------------------------------------------------
// The scene

namespace {

// The star markers on the score bar, and the flying star at the end of its fly-in. A lit star
// sits on the bar's gold fill, so it is the one with a darker rim.
constexpr float kStarMarkerSize = 56;
constexpr const char* kLitStar = "ui/star/golden";

engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
    return engine::World::Current().CreateObject(name, parent);
}

// Where the anchors differ, size is what is added to the stretched length: anchors {0, 0} and {1,
// 1} with size {0, 0} fill the parent, and {0, 1} and {1, 1} with {0, 180} give a bar of full
// width, 180 high, at the top.
engine::ui::RectTransform* Rect(engine::GameObject* object, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                engine::Vec2 size, engine::Vec2 at, engine::Vec2 pivot = {0.5f, 0.5f}) {
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

// Pictures ignore touches unless hit is true, so decoration does not block the controls or the
// board under it. The pause and swap buttons pass true, as they need the touch.
engine::ui::Image* Picture(engine::GameObject* object, const char* sprite, bool hit = false) {
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(hit);
    return image;
}

// The orders passed in decide what covers what: background -1000, letter boxes 5, HUD 10, popups
// 50, top canvas 60. A new canvas has to fit into this row.
engine::ui::Canvas* MakeCanvas(engine::GameObject* object, int order) {
    Rect(object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* canvas = object->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(order);
    object->AddComponent<engine::ui::CanvasScaler>();
    return canvas;
}

// The width of 6 is a starting value for both the picture and the box; DrawTopLine sets both to
// the level's width after it has created the line.
engine::GameObject* BuildTopLine() {
    engine::GameObject* line = Make("TopLine");
    line->SetLayer("Wall");
    auto* sprite = line->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("board/TopLine");
    sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
    sprite->SetSize({6, 0.12f});
    line->AddComponent<TopBound>()->refSpriteBranch = "board/TopLineBranch";
    line->AddComponent<engine::BoxCollider2D>()->SetSize({6, 0.1f});
    return line;
}

// The box gets no size here, because the walls depend on the tile and the number of columns;
// PlaceLayout sets place and size when a level is loaded.
engine::GameObject* MakeWall(const char* name) {
    engine::GameObject* wall = Make(name);
    wall->SetLayer("Wall");
    wall->AddComponent<Sidewalls>();
    wall->AddComponent<engine::BoxCollider2D>();
    return wall;
}

// Creates the objects group by group and joins them at the end. Many of them point at each other,
// such as the screen and the logic, so the fields are filled when both sides exist. Nothing of a
// level is built here; that begins in GameScreen::OnStarted, which first checks with Wired that
// the five objects it cannot do without are set.
void BuildGameScreenScene() {
    engine::World& world = engine::World::Current();
    const GameConfiguration* config = &GameConfiguration::Shipped();

    // Camera at the origin.
    engine::GameObject* cameraObject = Make("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // A starting value until LoadLevel computes the size for the level.
    camera->SetOrthographicSize(5.343792f);

    // The pools: board objects, effects, score labels, preview rings.
    engine::GameObject* pools = engine::Templates::Load(BubblePool::kPoolsTemplate).Instantiate();
    // If the pools cannot be created the fields stay null, and OnStarted then reports the missing
    // objects instead of starting the level.
    auto* bubblePool = pools ? pools->GetComponentInChildren<BubblePool>(true) : nullptr;
    auto* fxPool = pools ? pools->GetComponentInChildren<FxPool>(true) : nullptr;
    engine::GameObject* scoreTextPoolObject = Make("ScoreTextPool");
    auto* scoreTextPool = scoreTextPoolObject->AddComponent<ObjectPool>();
    scoreTextPool->Prefab = engine::Templates::Load(ScoreText::kTemplatePath);
    scoreTextPool->InitialSize = 10;
    engine::GameObject* ringPoolObject = Make("AOEAnimationPool");
    auto* ringPool = ringPoolObject->AddComponent<ObjectPool>();
    ringPool->Prefab = engine::Templates::Load(Shooter::kRingTemplate);

    // The screen and the objects it talks to.
    engine::GameObject* screenObject = Make("GameScreen");
    auto* screen = screenObject->AddComponent<GameScreen>();
    auto* logic = Make("GameLogic")->AddComponent<GameLogic>();
    auto* factory = Make("BubbleFactory")->AddComponent<BubbleFactory>();
    auto* tutorials = Make("TutorialManager", screenObject)->AddComponent<TutorialManager>();
    engine::GameObject* chefObject = Make("Chef");
    auto* chefSkeleton = chefObject->AddComponent<engine::SkeletonAnimation>();
    chefSkeleton->SetSprite("chef/Chef");
    auto* chef = chefObject->AddComponent<Chef>();
    chef->animator = chefSkeleton;
    auto* leave = screenObject->AddComponent<ScreenTransition>();
    leave->Scene = ScreenTransition::kMapSceneName;

    // The grid, the walls and the scroller's world objects.
    engine::GameObject* grid = Make("BubbleGrid");
    engine::GameObject* leftWall = MakeWall("LeftWall");
    engine::GameObject* rightWall = MakeWall("RightWall");
    engine::GameObject* bottomLine = Make("BottomLine");
    bottomLine->AddComponent<engine::SpriteRenderer>()->SetSprite("board/BottomLine");
    bottomLine->SetActive(false);
    engine::GameObject* scrollLevelPosition = Make("ScrollLevelPosition");
    scrollLevelPosition->SetPosition({0, 0, 0});

    // The launcher: pivots, the shooter with its line and ghost, the queue.
    engine::GameObject* launcher = Make("Launcher");
    engine::GameObject* primaryPivot = Make("PrimaryBubblePivot", launcher);
    engine::GameObject* secondaryPivot = Make("SecondaryBubblePivot", launcher);
    engine::GameObject* tertiaryPivot = Make("TertiaryBubblePivot", launcher);
    engine::GameObject* chargedPivot = Make("ChargedShotPivot", launcher);
    // Behind the bubbles and the aim line; the layout sizes it by the tile.
    engine::GameObject* base = Make("LauncherBase", launcher);
    auto* baseSprite = base->AddComponent<engine::SpriteRenderer>();
    baseSprite->SetSprite("board/Launcher");
    baseSprite->SetPivot(Art::LauncherBase::RingPivot());
    baseSprite->SetSortingOrder(-1);
    // Hidden through the fly-in and the start popups; levelStartPopupsCompleted switches it on
    // together with the HUD.
    base->SetActive(false);
    engine::GameObject* shooterObject = Make("Shooter");
    auto* shooter = shooterObject->AddComponent<Shooter>();
    engine::GameObject* lineObject = Make("AimLine", shooterObject);
    auto* line = lineObject->AddComponent<engine::LineRenderer>();
    line->SetWidths(0.4f, 0.4f);
    line->SetColors({1, 1, 1, 0.9f}, {1, 1, 1, 0.3f});
    line->SetEnabled(false);
    engine::GameObject* ghost = Make("PredictionBubble");
    auto* ghostSprite = ghost->AddComponent<engine::SpriteRenderer>();
    ghostSprite->SetSprite("bubble/Ghost");
    ghostSprite->SetSize({0.5f, 0.5f});
    ghost->AddComponent<PredictionBubble>()->sprite = ghostSprite;
    ghost->SetActive(false);
    auto* queue = launcher->AddComponent<PlayerBubbles>();
    engine::GameObject* orb = Make("ChargedShotOrb", launcher);
    orb->AddComponent<Orb>();
    // Stays off unless the level's chargedShotMatchFillRate is other than 0;
    // levelStartPopupsCompleted checks that.
    orb->SetActive(false);

    // The fall helper below the grid; PlaceLayout places its pivots.
    engine::GameObject* fallRoot = BubbleFallHelper::Create(leftWall, rightWall)->GetGameObject();

    // The background canvas with the scroll views.
    engine::GameObject* bgCanvas = Make("BackgroundCanvas");
    // Drawn by the camera behind the board, not over it as an overlay would be.
    auto* bg = MakeCanvas(bgCanvas, -1000);
    bg->SetRenderMode(engine::ui::CanvasRenderMode::ScreenSpaceCamera);
    bg->SetWorldCamera(camera);
    engine::GameObject* bgView = Make("BgScrollView", bgCanvas);
    Rect(bgView, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    engine::GameObject* sky = Make("Sky", bgView);
    // Anchored to the top edge with its own lower edge as pivot, so the sky begins where the view
    // ends and comes into sight when the background scrolls down.
    Rect(sky, {0, 1}, {1, 1}, {0, 1920}, {0, 0}, {0.5f, 0});
    Picture(sky, "bg/Sky");
    engine::GameObject* main = Make("Main", bgView);
    Rect(main, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Picture(main, "bg/Main");
    engine::GameObject* elementsView = Make("GameElementsScrollView", bgCanvas);
    Rect(elementsView, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    engine::GameObject* elements = Make("GameElements", elementsView);
    Rect(elements, {0, 0}, {1, 1}, {0, 0}, {0, 0});

    // The HUD: top bar, pause, score, goals, the swap button and the shots counter.
    engine::GameObject* hud = Make("HUDCanvas");
    MakeCanvas(hud, 10);
    auto* hudGroup = hud->AddComponent<engine::ui::CanvasGroup>();
    // FadeIn starts from the alpha it finds, so the HUD must begin at 0 to appear gradually; it is
    // also switched off below until the start chain shows it.
    hudGroup->SetAlpha(0);
    engine::GameObject* wrapper = Make("HUDCanvasWrapper", hud);
    Rect(wrapper, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    engine::GameObject* topBar = Make("TopBar", wrapper);
    Rect(topBar, {0, 1}, {1, 1}, {0, 180}, {0, 0}, {0.5f, 1});
    Picture(topBar, "ui/TopBar")->SetType(engine::ui::ImageType::Sliced);
    auto* topBarGroup = topBar->AddComponent<engine::ui::CanvasGroup>();
    engine::GameObject* pause = Make("PauseButton", topBar);
    Rect(pause, {1, 0.5f}, {1, 0.5f}, {130, 130}, {-90, 0});
    Picture(pause, "ui/Pause", true);
    auto* pauseButton = pause->AddComponent<engine::ui::Button>();
    engine::GameObject* score = Make("Score", topBar);
    Rect(score, {0, 0.5f}, {0, 0.5f}, {360, 120}, {220, 0});
    auto* ui = score->AddComponent<GameUi>();
    auto* scoreWidget = score->AddComponent<ScoreWidget>();
    ui->scoreWidget = scoreWidget;
    engine::GameObject* digits = Make("ScoreText", score);
    Rect(digits, {0, 0.5f}, {1, 1}, {0, 0}, {0, 0});
    auto* digitsText = digits->AddComponent<engine::ui::Text>();
    digitsText->SetFontSize(48);
    digitsText->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    scoreWidget->scoreText = digitsText;
    engine::GameObject* bar = Make("ProgressBar", score);
    Rect(bar, {0.5f, 0}, {0.5f, 0}, {330, 30}, {0, 25});
    auto* barImage = Picture(bar, "ui/ProgressBar");
    barImage->SetType(engine::ui::ImageType::Filled);
    scoreWidget->progressBarImage = barImage;
    // The widget has a separate field per star, so arrays of pointers to these fields let one loop
    // fill them in order; the flying stars use the same method.
    engine::Ref<ScoreStarWidget>* markers[] = {&scoreWidget->star1Image, &scoreWidget->star2Image,
                                               &scoreWidget->star3Image};
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* marker = Make("StarMarker", score);
        Rect(marker, {0.5f, 0}, {0.5f, 0}, {kStarMarkerSize, kStarMarkerSize}, {0, 25});
        auto* markerWidget = marker->AddComponent<ScoreStarWidget>();
        markerWidget->OnSprite = kLitStar;
        markerWidget->OffSprite = "ui/star/empty";
        markerWidget->Image = Picture(marker, markerWidget->OffSprite.c_str());
        *markers[k] = markerWidget;
    }
    // Right of the score: the mode's icon and what is left, large and white on the dark bar.
    engine::GameObject* goals = Make("Goals", topBar);
    Rect(goals, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 120}, {10, 0});
    auto* hudGoals = goals->AddComponent<HUDGoals>();
    // The start and objective popups show the same icons.
    hudGoals->imgClearBubbles = "ui/GoalClear";
    hudGoals->imgCollectible = "collectable/Recipe";
    hudGoals->imgBird = "ui/GoalBird";
    engine::GameObject* goalIcon = Make("GoalIcon", goals);
    Rect(goalIcon, {0, 0.5f}, {0, 0.5f}, {100, 100}, {0, 0}, {0, 0.5f});
    hudGoals->imgObjective = Picture(goalIcon, hudGoals->imgClearBubbles.c_str());
    engine::GameObject* goalCount = Make("GoalCount", goals);
    Rect(goalCount, {0, 0.5f}, {0, 0.5f}, {150, 100}, {110, 0}, {0, 0.5f});
    auto* goalCountText = goalCount->AddComponent<engine::ui::Text>();
    goalCountText->SetFontSize(64);
    goalCountText->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    hudGoals->txtObjectiveCount = goalCountText;
    // The flying stars, last in the bar so that they pass over everything in it. Each is a holder
    // the fly-in moves, turns and scales in the HUD's world terms, with the star's image on it.
    engine::Ref<engine::GameObject>* flyers[] = {&scoreWidget->animSprite1, &scoreWidget->animSprite2,
                                                 &scoreWidget->animSprite3};
    for (engine::Ref<engine::GameObject>* flyer : flyers) {
        engine::GameObject* holder = Make("FlyingStar", topBar);
        engine::GameObject* star = Make("Star", holder);
        Rect(star, {0.5f, 0.5f}, {0.5f, 0.5f}, {kStarMarkerSize, kStarMarkerSize}, {0, 0});
        Picture(star, kLitStar);
        holder->SetActive(false);
        *flyer = holder;
    }
    engine::GameObject* swap = Make("SwapButton", wrapper);
    // Left of the next bubble, so the bubble it swaps stays in sight; new bubbles come out from
    // behind it (the tertiary slot).
    Rect(swap, {0.5f, 0}, {0.5f, 0}, {170, 145}, {-380, 140});
    Picture(swap, "ui/Swap", true);
    auto* swapButton = swap->AddComponent<engine::ui::Button>();
    // Right of the launcher: a bubble and the shots left, white on a dark plate so they read on
    // the light floor.
    engine::GameObject* plate = Make("ShotsPlate", wrapper);
    Rect(plate, {0.5f, 0}, {0.5f, 0}, {180, 96}, {175, 115});
    Picture(plate, "ui/plate")->SetType(engine::ui::ImageType::Sliced);
    engine::GameObject* shotsIcon = Make("ShotsIcon", plate);
    Rect(shotsIcon, {0, 0.5f}, {0, 0.5f}, {64, 64}, {46, 0});
    Picture(shotsIcon, "ui/ShotsBubble");
    engine::GameObject* counter = Make("ShotsLeft", plate);
    Rect(counter, {1, 0.5f}, {1, 0.5f}, {108, 90}, {-58, 0});
    auto* counterText = counter->AddComponent<engine::ui::Text>();
    counterText->SetFontSize(56);
    counterText->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    engine::GameObject* bottomPivot = Make("BottomLinePivot", wrapper);
    auto* bottomPivotRect = Rect(bottomPivot, {0.5f, 0}, {0.5f, 0}, {10, 10}, {0, 640});
    engine::GameObject* boosters = Make("InGameBoosters", wrapper);
    Rect(boosters, {1, 0}, {1, 0}, {160, 900}, {-100, 500});
    auto* boostersWidget = boosters->AddComponent<InGameBoostersWidget>();
    InGameBoostersWidget::BuildButtons(boosters, boostersWidget);
    engine::GameObject* hand = Make("IdleHand", hud);
    Rect(hand, {0.5f, 0}, {0.5f, 0}, {160, 160}, {0, 600});
    auto* handGroup = hand->AddComponent<engine::ui::CanvasGroup>();
    handGroup->SetAlpha(0);
    // The hint lies over the playing area, so touches must pass through it to what is underneath.
    handGroup->SetBlocksRaycasts(false);
    // The ring under the hand that presses it.
    engine::GameObject* ring = Make("TouchRing", hand);
    Rect(ring, {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 140}, {0, 0});
    auto* ringImage = Picture(ring, "ui/TouchRing");
    engine::GameObject* handPlaceholder = Make("RotationPlaceholder", hand);
    Rect(handPlaceholder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The fingertip on the touch ring: the press and the drag turn the hand about it.
    engine::GameObject* handImage = Make("Hand", handPlaceholder);
    constexpr auto kHandSize = static_cast<float>(Art::PointingHand::kSize);
    Rect(handImage, {0.5f, 0.5f}, {0.5f, 0.5f}, {kHandSize, kHandSize}, {0, 0}, Art::PointingHand::TipPivot());
    Picture(handImage, "ui/Hand");
    hud->SetActive(false);

    // The fit's letter boxes, the popup canvas, the top canvas.
    engine::GameObject* fitCanvas = Make("LetterBoxCanvas");
    MakeCanvas(fitCanvas, 5);
    engine::GameObject* letterU = Make("LetterU", fitCanvas);
    // Both bars begin with a height of 0. In the fit the bar height to subtract is then 0, and
    // LetterU takes the whole band on a tall screen.
    auto* letterURect = Rect(letterU, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    Picture(letterU, "ui/LetterBox");
    engine::GameObject* letterU2 = Make("LetterU2", fitCanvas);
    auto* letterU2Rect = Rect(letterU2, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0});
    Picture(letterU2, "ui/LetterBox");
    engine::GameObject* popupCanvas = Make("PopupCanvas");
    auto* popups = MakeCanvas(popupCanvas, 50);
    engine::GameObject* topCanvas = Make("TopCanvas");
    MakeCanvas(topCanvas, 60);
    topCanvas->SetActive(false);

    // Camera fit, idle hint, the almost-there banner, the bystander input detector.
    auto* fit = Make("FixedAspectRatio")->AddComponent<FixedAspectRatio>();
    fit->HUDCanvasWrapper = wrapper;
    // Cameras listed here get the fitted size; one left out would keep its own and show the board
    // at another scale.
    fit->Cameras = {camera};
    fit->LetterU = letterURect;
    fit->LetterU2 = letterU2Rect;
    fit->bubblePool = bubblePool;
    auto* idle = hand->AddComponent<IdleStateAnimation>();
    idle->GORotationPlaceholder = handPlaceholder;
    idle->GOHand = handImage;
    idle->touchRing = ringImage;
    idle->shooter = shooter;
    idle->gameScreen = screen;
    idle->canvasGroup = handGroup;
    engine::GameObject* almost = Make("AlmostThere");
    auto* almostThere = almost->AddComponent<AlmostThere>();
    almostThere->canvas = hud;
    auto* detector = Make("InputDetector")->AddComponent<InputDetector>();
    detector->gameScreen = screen;
    detector->playerBubbles = queue;
    detector->shooter = shooter;
    detector->energyOrb = orb;

    // The scroller.
    engine::GameObject* scrollObject = Make("GameScroll");
    auto* scroll = scrollObject->AddComponent<GameScroll>();
    scroll->gameScreen = screen;
    scroll->cameraMain = camera;
    scroll->bottomLinePivot = bottomPivotRect;
    scroll->GOBottomLine = bottomLine;
    scroll->bgScrollView = bgView->GetComponent<engine::ui::RectTransform>();
    scroll->gameElementsScrollView = elementsView->GetComponent<engine::ui::RectTransform>();
    scroll->GOHudCanvas = hud;
    scroll->RTBgCanvas = bgCanvas->GetComponent<engine::ui::RectTransform>();
    scroll->RTBgSky = sky->GetComponent<engine::ui::RectTransform>();
    scroll->RTBgMain = main->GetComponent<engine::ui::RectTransform>();
    scroll->RTScrollGameElements = elements->GetComponent<engine::ui::RectTransform>();
    scroll->ScrollLevelPosition = scrollLevelPosition;
    scroll->bubbleGrid = grid;

    // Lives come back while the level is played, and a give-up's life is taken through it.
    Make("LivesTimer")->AddComponent<CheckForFreeLives>();

    // Wiring.
    screen->Canvas = popups;
    screen->GameConfig = config;
    screen->GameLogic = logic;
    screen->GameScroll = scroll;
    screen->Shooter = shooter;
    screen->tutorialManager = tutorials;
    screen->BubbleFactory = factory;
    screen->BubblePool = bubblePool;
    screen->FxPool = fxPool;
    screen->ScoreTextPool = scoreTextPool;
    screen->TopLinePrefab = engine::Templates::Load(GameScreen::kTopLineTemplate);
    screen->GameUi = ui;
    screen->PlayerBubbles = queue;
    screen->TopCanvas = topCanvas;
    screen->inGameBoostersWidget = boostersWidget;
    screen->GOHUDCanvas = hud;
    screen->GOChargedShot = orb;
    screen->chef = chef;
    screen->screenTransition = leave;
    screen->leftWall = leftWall;
    screen->rightWall = rightWall;
    screen->primaryPivot = primaryPivot;
    screen->secondaryPivot = secondaryPivot;
    screen->tertiaryPivot = tertiaryPivot;
    screen->chargedShotPivot = chargedPivot;
    screen->launcherBase = base;
    screen->fallHelper = fallRoot;

    // The logic gets its own references to the objects it works with, so replacing one of them
    // means changing it here as well as in the screen's fields above.
    logic->gameConfig = config;
    logic->gameScreen = screen;
    logic->gameScroll = scroll;
    logic->playerBubbles = queue;
    logic->bubbleFactory = factory;
    logic->gameUi = ui;
    logic->fxPool = fxPool;
    logic->scoreTextPool = scoreTextPool;
    logic->chef = chef;
    logic->hudGoals = hudGoals;
    logic->birdTemplate = Bird::kTemplatePath;
    factory->GameLogic = logic;
    factory->BubblePool = bubblePool;
    tutorials->gameConfig = config;

    shooter->GOPredictionBubble = ghost;
    shooter->GameScreen = screen;
    shooter->PlayerBubbles = queue;
    shooter->primaryBubblePivot = primaryPivot;
    shooter->lineRenderer = line;
    // Handed straight to the shooter; the screen keeps no reference to this pool, and its own
    // initialising and resetting of pools does not name it.
    shooter->AOEAnimationPool = ringPool;
    shooter->Chef = chef;
    shooter->HUDtopBar = topBarGroup;

    queue->GameConfig = config;
    queue->GameScreen = screen;
    queue->BubblePool = bubblePool;
    queue->BubbleFactory = factory;
    queue->Shooter = shooter;
    queue->buttonSwitch = swapButton;
    queue->chef = chef;
    queue->primaryBubblePivot = primaryPivot;
    queue->secondaryBubblePivot = secondaryPivot;
    queue->tertiaryBubblePivot = tertiaryPivot;
    queue->chargedShotPivot = chargedPivot;
    queue->numBubblesText = counterText;

    // The button handlers look up their target on each press, so a press that arrives after the
    // screen or the queue is gone does nothing.
    const engine::Ref<GameScreen> screenRef(screen);
    pauseButton->OnClick().Add([screenRef] {
        if (GameScreen* s = screenRef.Get()) s->OnPauseButtonPressed();
    });
    const engine::Ref<PlayerBubbles> queueRef(queue);
    swapButton->OnClick().Add([queueRef] {
        if (PlayerBubbles* q = queueRef.Get()) q->btnSwapBubblesPressed();
    });
    (void)world;
}

}  // namespace

// Registered by name: the scene builder above loads the line's template under the same constant,
// so the name and the registration must change together.
ENGINE_REGISTER_TEMPLATE(GameScreen::kTopLineTemplate, BuildTopLine);
ENGINE_REGISTER_SCENE(GameScreen::kSceneName, BuildGameScreenScene);

}  // namespace Vorrendal
