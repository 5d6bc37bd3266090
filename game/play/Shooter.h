#pragma once
// Aiming: turns the finger (or the left mouse button) into a shot. A press at or above the
// launcher starts aiming; every accepted move casts a ray from the launcher that reflects off the
// side walls, draws the path as the aim line, and shows a ghost bubble in the cell the shot is
// predicted to settle in. The release hands the path to the launcher queue.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "game/board/EventRecords.h"
#include "game/board/LevelUtils.h"
#include "game/board/ScreenLayoutInfo.h"
#include "game/frame/EventManager.h"
#include "game/play/LevelGoal.h"

namespace engine {
class Camera;
class LineRenderer;
namespace ui {
class CanvasGroup;
}
}  // namespace engine

namespace Vorrendal {

class Bubble;
class Chef;
class GameLogic;
class GameScreen;
class Level;
class ObjectPool;
class PlayerBubbles;

class Shooter : public engine::Component, public IEventListener<ETurnCompletedEvent> {
public:
    // A walk that keeps bouncing is cut here (the layout makes it unreachable).
    static constexpr int kMaxCasts = 32;
    // Moves closer than this to the last processed one are ignored, in screen pixels.
    static constexpr float kMoveThreshold = 3.0f;
    // The preview ring of the area previews.
    static constexpr const char* kRingTemplate = "Play/AOERing";

    // What one cast's hit is, as the walk reads it.
    enum class HitKind { GridBubble, Wall, Top, Other };
    // Which hit of one cast the walk takes: an index into `kinds`, or -1 for none.
    static int ChooseCastResult(const std::vector<HitKind>& kinds);
    // The landing cell among the candidates: the nearest to the contact, strictly closer than one
    // tile height, in row 0 or below; ties keep the earlier candidate.
    static std::optional<LevelUtils::EmptyTileInfo> ChooseLanding(const std::vector<LevelUtils::EmptyTileInfo>& candidates,
                                                                 engine::Vec2 contact, float tileHeight);
    // The unsigned angle in degrees between +x and the direction, 0 for a zero direction.
    static float AimAngle(engine::Vec2 direction);
    // Strictly inside the band between `maxAngle` and 180 - `maxAngle`.
    static bool IsInBand(float degrees, float maxAngle) { return maxAngle < degrees && degrees < 180.0f - maxAngle; }
    static bool IsAngleAccepted(engine::Vec2 direction, float maxAngle) { return IsInBand(AimAngle(direction), maxAngle); }

    // Set in the scene.
    engine::Ref<engine::GameObject> GOPredictionBubble;
    engine::Ref<Vorrendal::GameScreen> GameScreen;
    engine::Ref<Vorrendal::PlayerBubbles> PlayerBubbles;
    engine::Ref<engine::GameObject> primaryBubblePivot;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<ObjectPool> AOEAnimationPool;
    engine::Ref<Vorrendal::Chef> Chef;
    engine::Ref<engine::ui::CanvasGroup> HUDtopBar;

    std::shared_ptr<Vorrendal::Level> level;
    ScreenLayoutInfo layoutInfo;
    bool isTimerLevel = false;
    bool isBirdEscapeLevel = false;
    float MaxAngle = 30;
    engine::Ref<engine::Camera> mainCamera;
    bool isMouseDown = false;
    engine::Vec2 previousTouchLocation{};
    std::vector<engine::Vec3> listLinePoints;
    bool lineHidden = true;
    bool hitDetected = false;
    engine::Vec2 hitPoint{};
    engine::Vec2 shootDir{};
    std::vector<engine::Ref<Bubble>> collidedBubbles;
    std::vector<engine::Ref<Bubble>> previousCollidedBubbles;
    engine::Ref<Bubble> tappedBubble;
    engine::Ref<Bubble> predictedHookBubble;
    bool isInputEnabled = true;
    bool isUserPressing = false;
    bool isShootingTopRow = false;
    // Ring slots of the area previews, [row][column].
    std::vector<std::vector<engine::Ref<engine::GameObject>>> gridAOEAnimator;
    std::optional<LevelUtils::EmptyTileInfo> predictionEmptyTile;
    std::optional<LevelUtils::EmptyTileInfo> previousPredictionEmptyTile;
    engine::Ref<Bubble> lastCollidedBubble;
    engine::Ref<GameLogic> gameLogic;

    // Raised on every press and every release.
    static inline engine::Notice<> TouchEvent;

    void Initialize(float height, ScreenLayoutInfo layout, std::shared_ptr<Vorrendal::Level> lvl,
                    LevelObjectiveType levelObjective);
    void HandleEvent(ETurnCompletedEvent evt) override;
    void SetInputEnabled(bool enabled) { isInputEnabled = enabled; }
    bool InputEnabled() const { return isInputEnabled; }
    bool UserPressing() const { return isUserPressing; }
    void Interupt();
    void HandleTouchDown();
    void HandleTouchMove(engine::Vec2 screenPoint);
    void HandleTouchUp();
    void ShowLine();
    void HideLine();

    // What a shot aimed at a screen point would do, without aiming or shooting: for test players.
    struct AimPrediction {
        std::vector<engine::Vec3> path;  // launcher, then one point per cast
        bool topRow = false;             // ends on the top line
        std::optional<LevelUtils::EmptyTileInfo> cell;  // where the ghost would show
        engine::Ref<Bubble> touched;     // the bubble the path ends on
    };
    // None when the direction is refused or the aim ray meets no wall or bubble.
    std::optional<AimPrediction> PredictAim(engine::Vec2 screenPoint) const;

    // The launcher point, where every path starts.
    engine::Vec3 LauncherPoint() const;
    // The screen point at depth 0 in the world.
    engine::Vec3 ScreenToWorld(engine::Vec2 screenPoint) const;

    // Area previews of loaded boosters, a special colour bomb and the charged shot: rings in the
    // slot table, each cell at most one.
    void resetAOEAnimators();
    // The beam's and the hook's casts, in place of the aim walk while one is loaded.
    void raycastBeamBooster();
    void raycastHook();
    void showColorBombAOE();
    void showRainbowBubbleAOE();
    void showHorizontalBombAOE();
    void showAOETilesForChargedShot();
    std::vector<Bubble*> getAOEBubblesForIGB();
    void showAOEAnimatorsForBubbles(const std::vector<Bubble*>& bubbles);
    void showAOEAnimatorsForPositions(const std::vector<LevelUtils::EmptyTileInfo>& cells);
    void showBeamAOE();
    // The ring in slot [row][column], or null (also outside the table).
    engine::GameObject* RingAt(int row, int column) const;

    // Rings taken from the pool so far, for tests and tools.
    int ringsTaken = 0;

protected:
    void OnDestroyed() override;
    void Update() override;

private:
    // One walk over the reflected path from the launcher; no side effects on the aim state.
    struct Walk {
        std::vector<engine::Vec3> path;
        enum class End { None, Bubble, Top, Capped } end = End::None;
        engine::Ref<Bubble> bubble;
        std::optional<LevelUtils::EmptyTileInfo> cell;  // a bubble's landing cell, or the top-row cell
        bool usedFallback = false;
        bool nowhere = false;  // a bubble hit with no prediction at all
        bool ghostOutsideRow = false;
    };
    Walk TraceWalk(engine::Vec2 direction) const;
    // One cast of a walk from `from`, mirrored on every other cast: the chosen hit, if any.
    struct Cast {
        engine::RaycastHit2D hit;
        HitKind kind = HitKind::Other;
    };
    std::optional<Cast> CastOnce(engine::Vec3 from, engine::Vec2 direction, size_t pathLength) const;
    // The area previews a predicted cell brings, and the top-row rule's.
    void ShowPreviewsForCell(const LevelUtils::EmptyTileInfo& cell);
    void ShowPreviewsForTopRow(const LevelUtils::EmptyTileInfo& cell);
    bool PlaceRing(engine::Vec3 position, int row, int column, Bubble* bubble, bool horizontal);
    void ReturnRing(int row, int column);
    // Which loaded shot the redraw key belongs to; cleared with the rings.
    struct PreviewKey {
        int row = -1, column = -1;
        const Bubble* touched = nullptr;
        bool operator==(const PreviewKey&) const = default;
    };
    bool RedrawPreview(PreviewKey key);
    Bubble* LoadedBubble() const;
    bool LoadedCarries(bool chargedShot) const;
    std::optional<LevelUtils::EmptyTileInfo> PredictLanding(Bubble* bubble, engine::Vec2 contact) const;
    void MoreInitialization();
    void configureLine();
    void raycast();
    void ApplyTopRow(const Walk& walk);
    void ApplyBubbleHit(const Walk& walk);
    void SetGhostVisible(bool visible);
    void MoveGhost(engine::Vec2 position);
    void WriteLine();
    bool IsPressOnUiControl(engine::Vec2 screenPoint) const;
    bool BoosterLoaded(int type) const;

    bool firstMovePending_ = false;
    std::optional<PreviewKey> drawnPreview_;
};

}  // namespace Vorrendal
