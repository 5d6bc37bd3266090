#pragma once
// The turn resolver of the level being played: a shot lands, its consequences play out in timed
// waves (rings of explosions, falling islands, specials going off), and one gate completes the
// turn, tests the goals and decides a win or a loss. `countCluster` counts the destruction work
// still pending; every raise has its lowering, and the turn completes only at 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/board/PooledRef.h"
#include "game/board/ScreenLayoutInfo.h"

namespace Vorrendal {

class Bubble;
class BubbleFactory;
class BubblePool;
class Chef;
class FxPool;
class GameScreen;
class GameScroll;
class GameState;
class GameUi;
class HUDGoals;
class Level;
class ObjectPool;
class PlayerBubbles;
class ScoreManager;
class SpecialBubble;
struct GameConfiguration;
struct LevelInfo;

class GameLogic : public engine::Component {
public:
    GameLogic();
    ~GameLogic() override;

    // The resolver of the current level scene; empty when none is loaded.
    static engine::Ref<GameLogic> Instance;
    // 0 or 1, flipped after every turn that destroyed something; picks the burst look. It
    // outlives attempts on purpose.
    static inline int32_t burstBubbleCount = 0;

    // Set in the scene.
    const GameConfiguration* gameConfig;
    engine::Ref<GameScreen> gameScreen;
    engine::Ref<GameScroll> gameScroll;
    engine::Ref<PlayerBubbles> playerBubbles;
    engine::Ref<BubbleFactory> bubbleFactory;
    engine::Ref<GameUi> gameUi;
    engine::Ref<FxPool> fxPool;
    engine::Ref<ObjectPool> scoreTextPool;
    engine::Ref<Chef> chef;
    std::string birdTemplate;

    engine::Ref<engine::GameObject> GOBird;
    std::unique_ptr<ScoreManager> scoreManager;
    std::unique_ptr<Vorrendal::GameState> gameState;
    bool GameStarted = false;
    bool IsChainingBoosters = false;
    bool IsChainingVoids = false;
    std::shared_ptr<Vorrendal::Level> level;
    std::shared_ptr<LevelInfo> levelInfo;
    float tileWidth = 0;
    float tileHeight = 0;
    float totalWidth = 0;
    float totalHeight = 0;
    // Grid-local centre of every cell as built, one list per row.
    std::vector<std::vector<engine::Vec2>> tilePositions;
    ScreenLayoutInfo layoutInfo;
    engine::Ref<engine::GameObject> GOTopLine;
    // Weak: the bubble may have gone back to its pool since it was hit.
    engine::Ref<Bubble> lastTouchedBubble;
    bool didBubbleCollideWithTop = false;
    engine::Ref<HUDGoals> hudGoals;
    int32_t countCluster = 0;
    bool gameHasEnded = false;
    bool currentTurnActive = false;
    std::vector<engine::Ref<engine::GameObject>> floatingObjects;
    int32_t lastScore = 0;
    int32_t turnNumber = 0;
    bool usedContinueForAd = false;
    int32_t _particleCount = 0;
    int32_t bubbleFallCount = 0;
    bool winGame = false;
    int32_t winWithStars = 0;
    int32_t bubblesLeftOnWin = -1;
    int32_t birdState = 0;
    bool isPlayingEndGameSequence = false;

    // Landing and matching.
    void HandleMatches(Bubble* shotColorBubble, Bubble* touchedBubble);
    void HandleMatches(Bubble* shotColorBubble, int touchedRow, int touchedColumn);
    void HandleTopRowMatches(Bubble* bubble);
    bool CheckAndResolveTouchedSpecialBubbles(Bubble* shotBubble);
    void ResolveTouchedClouds(Bubble* shotBubble);
    BubblePool* bubblePool() const;
    void setParentBubbleGrid(engine::GameObject* bubbleObject);

    // Destruction.
    std::vector<Bubble*> getValidExplosionBubbles(const std::vector<Bubble*>& list);
    void checkAndDestroyTiles(const std::vector<Bubble*>& tiles, bool fall, float delay, bool simulateRing);
    void destroyTiles(const std::vector<Bubble*>& tiles, bool fall, float delay, bool simulateRing);
    void checkAndDestroyTilesDelayed(const std::vector<Bubble*>& tiles, bool fall, float initialDelay, float delay,
                                     bool simulateRing);
    void destroyTilesDelayed(const std::vector<Bubble*>& tiles, float delay, bool fall, bool completeMatches);
    void RingExplodeBubbles(const std::vector<Bubble*>& bubbles, float delay);
    std::vector<Bubble*> SimulatedRingExplodeBubbles(const std::vector<Bubble*>& bubbles);
    void checkAndDestroyBubble(Bubble* bubble);
    void DestroyBubble(Bubble* bubble);
    void DestroyBubbleFalling(Bubble* bubble, bool showscore, float delay);
    void destroyBubbleFallingDelayed(Bubble* bubble, float delay);
    void OnBubbleExploded(Bubble* bubble, bool falling);
    void RemoveCover(engine::GameObject* bubbleObject);
    void RemoveFloatingBubbles();
    void handleBubbleHooked(Bubble* hookedBubble);
    void removeWings(Bubble* bubble);
    void destroyFlyingBubble(Bubble* bubble);
    void UpdateAvailableColors();
    void ShowScore(Bubble* bubble, bool fall, bool showscore, float delay);
    // Makes a special go off: its list is scored, its cell emptied, and the list destroyed.
    void resolveSpecialBubble(SpecialBubble* special, Bubble* shotBubble);

    // Turn end.
    void checkTurnCompletion();
    void completeTurn();
    void showGratificationText();
    void playChefReactionAnimation();
    void particleToTarget(Bubble* bubble, float delay);
    // Board work still running: the turn's count, falls, particles and the bird.
    bool HasPendingWork() const;

    // Game flow.
    void SetGameInfo(std::shared_ptr<Vorrendal::Level> lvl, std::shared_ptr<LevelInfo> lvlInfo, float tileW,
                     float tileH, float totalW, float totalH, std::vector<std::vector<engine::Vec2>> positions,
                     engine::GameObject* topLine);
    void StartGame();
    void CheckGoals();
    void EndGame();
    void WinGame(int stars);
    void ContinueGame();
    void timerLevelFailed();
    void RestartGame();
    void Reset();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnApplicationPause(bool paused) override;
    void LateUpdate() override;

private:
    engine::Routine RunPostShootingLogic(PooledRef<Bubble> shot);
    engine::Routine FloatingPass();
    engine::Routine doBirdStuff();
    engine::Routine TurnDelay();
    engine::Routine DelayedValidated(std::vector<PooledRef<Bubble>> validated, bool fall, float initialDelay,
                                     float delay, bool simulateRing);
    engine::Routine DestroyDelayed(std::vector<PooledRef<Bubble>> validated, float delay, bool fall,
                                   bool completeMatches);
    engine::Routine FallingDelayed(PooledRef<Bubble> bubble, float delay);
    engine::Routine ParticleFlight(engine::Vec3 position, float rotation, float delay);
    void OnParticleArrived(engine::GameObject* fx);
    // The shot bubble of a special colour bomb or a booster: only while it still holds its cell.
    Bubble* LiveTouchedBubble() const;
    void UpdateGoalDisplay();
    // A burst of many bubbles counts the board once, at the end of the frame.
    bool goalDisplayDirty_ = false;

    int fallsRunning_ = 0;
};

}  // namespace Vorrendal
