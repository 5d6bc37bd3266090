#pragma once
// The level screen: the scene "GameScreen", one level being played. At its start it measures the
// tile, prepares the pools, loads the level record, lays the grid out above the view, hands the
// level to the shooter, the launcher queue, the turn resolver and the scroller, and starts the
// fly-in. After the fly-in come the start notices, then the HUD, the first bubbles and play. It
// owns the input lock and the pause button, and answers whether the player may shoot.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/tween/Sequence.h"
#include "game/data/IGBBubbleType.h"
#include "game/frame/BaseScreen.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Vorrendal {

class Bubble;
class BubbleFactory;
class BubblePool;
class Chef;
class FxPool;
class GameLogic;
class GameScroll;
class GameUi;
class InGameBoostersWidget;
class Level;
class ObjectPool;
class PlayerBubbles;
class ScreenTransition;
class Shooter;
class TutorialManager;
struct GameConfiguration;
struct LevelInfo;

class GameScreen : public BaseScreen {
public:
    static constexpr const char* kSceneName = "GameScreen";
    static constexpr const char* kTopLineTemplate = "Play/TopLine";
    // The fixed wait between a win and its popup, in which the leftover bonus plays.
    static constexpr float kWinPopupDelay = 3.0f;
    // Added to the chef's lose clip before the continue and retry popups open.
    static constexpr float kAfterLoseClip = 0.5f;
    // The launcher's height above the bottom edge of the view, in world units.
    static constexpr float kLauncherAboveBottom = 1.5f;
    static constexpr float kChefX = 2.0f;  // world units right of the launcher
    static constexpr float kWallThickness = 1.0f;
    static constexpr float kWallTop = 1000.0f;

    // Half the view height that shows the level's width on a 9:16 screen; set when a level loads.
    static inline float baseOrthographicSize = 0;
    // The level number, once the start notices are done.
    static inline engine::Notice<int> LevelStartedEvent;
    // The record, once it is loaded and before the grid is built (the camera fits to it).
    static inline engine::Notice<const LevelInfo&> LevelLoaded;

    int levelNumber = 1;
    int previousStarCount = 0;
    const GameConfiguration* GameConfig = nullptr;
    engine::Ref<Vorrendal::GameLogic> GameLogic;
    engine::Ref<Vorrendal::GameScroll> GameScroll;
    engine::Ref<Vorrendal::Shooter> Shooter;
    engine::Ref<TutorialManager> tutorialManager;
    engine::Ref<Vorrendal::BubbleFactory> BubbleFactory;
    engine::Ref<Vorrendal::BubblePool> BubblePool;
    engine::Ref<Vorrendal::FxPool> FxPool;
    engine::Ref<ObjectPool> ScoreTextPool;
    engine::Template TopLinePrefab;
    engine::Ref<Vorrendal::GameUi> GameUi;
    engine::Ref<Vorrendal::PlayerBubbles> PlayerBubbles;
    engine::Ref<engine::GameObject> TopCanvas;
    engine::Ref<engine::GameObject> levelCompletedAnimation;
    engine::Ref<InGameBoostersWidget> inGameBoostersWidget;
    engine::Ref<engine::GameObject> GOHUDCanvas;
    engine::Ref<engine::GameObject> GOChargedShot;
    bool chargedShotActive = false;
    engine::Ref<Chef> chef;
    engine::Ref<ScreenTransition> screenTransition;
    bool IsInputLocked = false;
    float tileWidth = 0;
    float tileHeight = 0;
    float totalWidth = 0;
    float totalHeight = 0;
    std::shared_ptr<Vorrendal::Level> level;
    std::shared_ptr<LevelInfo> levelInfo;
    std::vector<std::vector<engine::Vec2>> tilePositions;
    engine::Ref<engine::GameObject> topLine;
    engine::Template refPrefabBirdMother;
    engine::Ref<engine::GameObject> GOBirdMother;
    engine::Template refPrefabBirdFather;
    engine::Ref<engine::GameObject> GOBirdFather;

    // Scene objects the layout places once the level's size is known.
    engine::Ref<engine::GameObject> leftWall;
    engine::Ref<engine::GameObject> rightWall;
    engine::Ref<engine::GameObject> primaryPivot;
    engine::Ref<engine::GameObject> secondaryPivot;
    engine::Ref<engine::GameObject> tertiaryPivot;
    engine::Ref<engine::GameObject> chargedShotPivot;
    engine::Ref<engine::GameObject> fallHelper;
    // The base the shot leaves from, under the primary slot; shown with the HUD.
    engine::Ref<engine::GameObject> launcherBase;

    // Set-up.
    void InitializeObjectPools();
    void ResetObjectPools();
    void InitializeLevel();
    // False when no playable record was found (nothing is built then).
    bool LoadLevel(int levelNum);
    void CreateLevel();
    void DrawTopLine();
    float GetTopRowHeight() const;
    void setupForBirdLevel();
    bool HasLevel() const { return static_cast<bool>(level); }

    // The start chain.
    void levelStartScrollCompleted();
    void openObjectivePopup();
    void firstAttemptFlow();
    void _openFirstAttemptPopup(std::function<void()> onClose);
    void levelStartPopupsCompleted();
    void completeTutorial();

    // Play.
    void startTimerScrolling();
    void stopTimerScroll();
    bool CanPlayerShoot() const;
    void LockInput() { IsInputLocked = true; }
    void UnlockInput();
    void OnPauseButtonPressed();
    void onGameResumed();
    void OpenTopCanvas();
    void CloseTopCanvas();
    void ApplyBooster(IGBBubbleType boosterBubbleType);
    // Nudges the bubbles of `row` next to the shot away from it.
    void MoveNeighbours(Bubble* shotColorBubble, int row, float strength);
    engine::Sequence ShakeBubble(Bubble* bubble, engine::Vec3 offsetDir, float strength);
    void startLevelScroll();

    // The end of a level. The waits are routines on this screen, so a scene load ends them.
    void OpenLevelCompletedAnimation();
    void CloseLevelCompletedAnimation();
    // Win: stores stars, best score, progress and the golden pin 3 s after the win, then opens
    // the win popup. A game closed before that stores them as it quits.
    engine::Routine OpenWinPopupAsync();
    void OpenWinPopup();
    // Behind the win popup, whose panels leave gaps: the HUD, the launcher's base and the chef go
    // until a replay brings them back (the chef at once, the rest when play starts again).
    void HidePlayBehindWin();
    // Loss: the continue offer once the chef's lose clip has played.
    engine::Routine ContinuePopupAsync();
    void OpenContinuePopup();
    // The chef's lose clip and the half second after it.
    float LoseWait() const;
    void OnGameContinued();
    // Give-up after a loss: one life, then the start popup in its retry role.
    engine::Routine OpenLosePopupAsync();
    void OpenRetryPopup();
    void PenalizePlayer();
    // The quit from the pause popup: leaves for the map, takes a life and books the level as
    // failed; false when the scene change was refused (nothing is taken then).
    bool GiveUpLevel();
    // Whether closing the game now gives the level up: a level is built, not won, and its
    // give-up has not been paid for yet. A restart in place puts a new attempt at stake.
    bool AttemptAtStake() const;
    // Leaves the level for the map through the scene's scene change; false when the change was
    // refused because another one is running.
    bool LeaveLevel();
    void OnGameRestarted();

    // A message with an OK; `onOk` runs when it is closed.
    void ShowAlert(const std::string& text, std::function<void()> onOk);
    const std::string& LastAlertText() const { return lastAlert_; }

    // Counts kept for the level's tools and tests.
    struct Counts {
        int unlockInputCalls = 0;
        int moveNeighboursCalls = 0;
        int levelCompletedAnimations = 0;
        int winPopups = 0;
        int continuePopups = 0;
        int gameContinued = 0;
        int gameRestarted = 0;
        int livesTaken = 0;
        int levelsInitialized = 0;
        int levelStartedRaised = 0;
    } counts;

protected:
    void OnStarted() override;
    void OnApplicationQuit() override;
    // The level's part in popups others open on it: the booster shop raises the top canvas while
    // it is open, and an end-of-level popup's replay restarts this level.
    void PreparePopup(Popup& popup) override;

private:
    // `f` called with this screen, for a callback that may come after the screen is gone (it
    // does nothing then).
    template <class F> auto IfAlive(F f) {
        return [self = engine::Ref<GameScreen>(this), f = std::move(f)](auto&... args) {
            if (GameScreen* screen = self.Get()) f(*screen, args...);
        };
    }
    bool Wired() const;
    void PlaceLayout();
    void MeasureTile();
    void FadeIn(engine::GameObject* object, float seconds);
    bool LoadRecord(int levelNum);
    // The score a win is booked with: `score`, or the debug win's star threshold.
    int WinScore(int score) const;
    // The points of a won attempt still on their way: the leftover bonus's bursts and the
    // fallers whose flight has not ended.
    int PointsToCome() const;
    // A win's progress, stars, best score and golden pin, once; with the old best handed to the
    // scoreboard and the popup when the popup follows.
    void StoreWin(int score, bool popupFollows);

    std::string lastAlert_;
    bool playingFallback_ = false;  // the stored level had no playable record
    bool attemptSettled_ = false;   // won, or its life taken
    bool winToStore_ = false;       // won, its bookkeeping still waiting for the popup's wait
};

}  // namespace Vorrendal
