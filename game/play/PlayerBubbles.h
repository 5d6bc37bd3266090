#pragma once
// The launcher queue: the bubble that flies next (primary slot), the one behind it (secondary)
// and, with the super-swap booster or a charged shot, a third (tertiary). It counts the shots,
// picks every new bubble's colour from what the board shows, swaps on request, starts each turn
// when the aim releases a shot, advances when a turn ends, and loads in-game booster bubbles.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/board/ColorBubbleType.h"
#include "game/board/EventRecords.h"
#include "game/data/IGBBubbleType.h"
#include "game/frame/EventManager.h"
#include "game/play/IGBBubble.h"

namespace engine {
class ParticleSystem;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Vorrendal {

class Bubble;
class BubbleFactory;
class BubblePool;
class Chef;
class GameLogic;
class GameScreen;
class Level;
class Orb;
class Shooter;
struct GameConfiguration;
struct LevelInfo;

class PlayerBubbles : public engine::Component,
                      public IEventListener<ETurnCompletedEvent>,
                      public IEventListener<EIGBStatusEvent> {
public:
    using AnimationType = IGBBubble::IGBBubbleAnimationType;

    // Set in the scene.
    const GameConfiguration* GameConfig = nullptr;
    engine::Ref<Vorrendal::GameScreen> GameScreen;
    engine::Ref<Vorrendal::BubblePool> BubblePool;
    engine::Ref<Vorrendal::BubbleFactory> BubbleFactory;
    engine::Ref<Vorrendal::Shooter> Shooter;
    engine::Ref<engine::ui::Image> EnergyOrbFill;
    engine::Ref<engine::ParticleSystem> EnergyOrbParticles;
    engine::Ref<engine::ui::Button> buttonSwitch;
    engine::Ref<Chef> chef;
    engine::Ref<engine::GameObject> primaryBubblePivot;
    engine::Ref<engine::GameObject> secondaryBubblePivot;
    engine::Ref<engine::GameObject> tertiaryBubblePivot;
    engine::Ref<engine::GameObject> chargedShotPivot;
    engine::Ref<engine::ui::Text> numBubblesText;

    engine::Ref<GameLogic> gameLogic;
    std::shared_ptr<Vorrendal::Level> level;
    std::shared_ptr<LevelInfo> currentLevelInfo;
    int shooterBubbleCount = 2;
    engine::Ref<Bubble> primaryBubble;
    engine::Ref<Bubble> currentBubble;
    engine::Ref<Bubble> secondaryBubble;
    engine::Ref<Bubble> tertiaryBubble;
    engine::Ref<Bubble> hookedBubble;
    bool swappingBubbles = false;
    bool spawningNextBubbles = false;
    bool isChargedShotEquipped = false;
    bool isSuperSwapActive = false;
    bool isChargeShotPGBEnabled = false;
    bool IsIGBActive = false;
    std::optional<IGBBubbleType> inGameBoosterType;
    int NumBubblesLeft = 30;
    engine::Ref<Bubble> LastShotBubble;
    engine::Vec3 LastShotDir{};
    float energyOrbFillLevel = 0;
    float energyOrbFillLevelTemp = 0;
    engine::Ref<Orb> chargedOrb;
    bool shouldEquipChargedShot = false;
    bool equipingChargeShotAnimRunning = false;
    bool canConsumeBubble = true;
    bool chargeshotScreenEffect = false;  // the screen effect of a loaded charged shot
    bool isPlayingEndGameSequence = false;
    // The leftover bonus's points not paid yet: the bursts still to come.
    int endGameBonusToCome = 0;
    int countBubbleRepetition = 0;
    ColorBubbleType previousBubbleColor = ColorBubbleType::Red;

    // What the counter shows.
    const std::string& BubblesLeftText() const { return bubblesLeftText_; }

    Bubble* GetSecondaryBubble() const { return secondaryBubble.Get(); }
    bool HasBubblesLeftToShoot() const { return static_cast<bool>(primaryBubble); }
    bool chargedShotActive() const;
    bool IsPlayingEndGameSequence() const { return isPlayingEndGameSequence; }

    void Initialize(std::shared_ptr<LevelInfo> levelInfo, std::shared_ptr<Vorrendal::Level> lvl, GameLogic* logic);
    void SpawnInitialBubbles();
    void ShootBubble(engine::Vec2 shootDir, engine::Vec2 hitPoint, const std::vector<engine::Vec3>& path,
                     const std::vector<Bubble*>& collidedBubbles, bool isShootingTopRow);
    void btnSwapBubblesPressed();
    void SwapBubbles();
    void HandleEvent(ETurnCompletedEvent evt) override;
    void HandleEvent(EIGBStatusEvent evt) override;
    void CreateInGameBoosterBubble(IGBBubbleType bubbleType);
    void OnIGBBubbleShot();
    void OnIGBBubbleUsed();
    void animateIfIGBEquipped(AnimationType animation);
    void OnGameEnded();
    void OnGameContinued();
    // The leftover-shot bonus of a win with shots left; the win popup's wait starts with it.
    void PlayEndGameSequence();
    std::vector<engine::Vec2> generateEndPositionsForRemainingBubbles() const;
    Bubble* winCelebrationBubbleValidity(Bubble* bubble);
    void updateBubblesLeftText();
    void removeExtraBubble();
    void replaceLastBubble(Bubble* bubble);

    // The charge orb: filled and stored; a charged shot is not loaded yet.
    void FillChargedShot(float amount);
    void equipChargedShot();

    // The next colour from the grid (visible colours, the lowest rows, the queue).
    ColorBubbleType NextColor();
    // The distinct colours of the visible colour bubbles in the lowest rows, in discovery order.
    std::vector<ColorBubbleType> getBottomRowBubble() const;
    std::vector<ColorBubbleType> getGridVisibleColors() const;
    std::vector<ColorBubbleType> getGridAvailableColors() const;
    void updateShooterBubbles();

    // Counts kept for the level's tools and tests.
    struct Counts {
        int gameEndedCalls = 0;
        int endGameSequences = 0;
        int turnsCompleted = 0;
    } counts;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::GameObject* CreateRandomBubbleFromGrid();
    engine::GameObject* ColourBubble(ColorBubbleType colour);
    void SpawnNextBubbles();
    void CreateNextBubbleAtSecondaryPosition(bool atSecondaryPosition);
    void ReturnToPool(Bubble* bubble) const;
    void ApplyPreGameBoosters();
    bool FirstGoalIsTimer() const;
    void SetScreenEffect(bool on) { chargeshotScreenEffect = on; }
    void CancelBooster(bool raise);

    // One slot move: the bubble travels from one pivot to another through a bend, scaling as it
    // goes; `then` runs before the busy flag clears.
    engine::Sequence Move(Bubble* bubble, engine::Vec3 from, engine::Vec3 bend, engine::Vec3 to, engine::Vec3 scale,
                          std::function<void()> then);
    // A move between two slots, bending at `bend` from the first; forwards the first slot's bubble
    // goes to the second, backwards the second's comes to the first.
    engine::Sequence Slide(const engine::Ref<Bubble>& fromSlot, const engine::Ref<engine::GameObject>& fromPivot,
                           const engine::Ref<Bubble>& toSlot, const engine::Ref<engine::GameObject>& toPivot,
                           engine::Vec3 bend, engine::Vec3 forwardScale, engine::Vec3 reverseScale, bool reverse,
                           std::function<void()> then);
    engine::Sequence animateSecondaryToPrimary(bool reverse, std::function<void()> then);
    engine::Sequence animatePrimaryToSecondaryStraight(bool reverse, std::function<void()> then);
    engine::Sequence animateTertiaryToSecondary(bool reverse, std::function<void()> then);
    engine::Sequence animatePrimaryToTertiary(bool reverse, std::function<void()> then);
    engine::Vec3 PivotPoint(const engine::Ref<engine::GameObject>& pivot) const;
    engine::Routine CompleteHookShot();

    std::string bubblesLeftText_;
    bool chargedShotLogged_ = false;
};

}  // namespace Vorrendal
