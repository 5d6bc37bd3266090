#pragma once
// The board scroller: moves `bubbleGrid`, the one parent of every grid bubble, for the level's
// fly-in, the after-turn scroll, the timer levels' descent and the bird's scrolls. Every move is
// added to the stored "scrolled_height"; a parked small board stays put until it grows again.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class RectTransform;
}

namespace Vorrendal {

class Bubble;
class GameLogic;
class GameScreen;
class Level;
class LevelGoal;

class GameScroll : public engine::Component {
public:
    static constexpr const char* kScrolledHeightKey = "scrolled_height";
    // Deepest row of a board that is parked instead of scrolled.
    static constexpr int kSmallBoardGround = 5;
    static constexpr float kScrollThresholdRows = 1.2f;

    // Set in the scene.
    engine::Ref<GameScreen> gameScreen;
    engine::Ref<engine::Camera> cameraMain;
    // HUD anchor whose world point is the timer level's bottom line.
    engine::Ref<engine::ui::RectTransform> bottomLinePivot;
    engine::Ref<engine::GameObject> GOBottomLine;
    engine::Ref<engine::ui::RectTransform> bgScrollView;
    engine::Ref<engine::ui::RectTransform> gameElementsScrollView;
    engine::Ref<engine::GameObject> GOHudCanvas;
    engine::Ref<engine::ui::RectTransform> RTBgCanvas;
    engine::Ref<engine::ui::RectTransform> RTBgSky;
    engine::Ref<engine::ui::RectTransform> RTBgMain;
    engine::Ref<engine::ui::RectTransform> RTScrollGameElements;
    // Timer levels drop the board while its lowest bubble hangs above this height.
    engine::Ref<engine::GameObject> ScrollLevelPosition;

    bool isScrollDisabled = false;
    bool isScrollLocked = false;

    std::shared_ptr<Level> level;
    float tileHeight = 0;
    std::vector<std::vector<engine::Vec2>> tilePositions;
    engine::Ref<engine::GameObject> topLine;
    std::shared_ptr<LevelGoal> levelObjective;
    bool isTimerLevel = false;
    bool isBirdLevel = false;
    float timerLevelSpeed = 0;  // rows per frame, negative
    engine::Ref<GameLogic> gameLogic;
    bool isPlayingStartScroll = false;
    bool isPlayingTimerLevelContinueScroll = false;
    int upperRowsGap = 5;
    engine::Ref<engine::GameObject> bubbleGrid;
    bool allowTimerScroll = true;

    void SetGameInfo(std::shared_ptr<Level> lvl, float tileH, std::vector<std::vector<engine::Vec2>> positions,
                     engine::GameObject* line, GameLogic* _gameLogic);
    void prepareLevelStartScroll();
    // The fly-in; start it on the screen or on this scroller.
    engine::Routine playLevelStartScroll();
    // Before a restart's new level is built: replays the fly-in.
    void Reset();

    // The turn-end request; on bird levels it only unlocks input, on timer levels it does nothing.
    void PerformScroll();
    // Answers through `callback` (may be empty) whether the board scrolled.
    engine::Routine UpdateScroll(std::function<void(bool)> callback, bool birdMoved);
    // One grid move by `rows` row steps (up when positive); `callback` runs when it is done.
    void ScrollLevel(float rows, float animationDuration, bool initiatedByBird, std::function<void()> callback);
    void FixBubblePositions();
    // Rows that bring the lowest bubble (or the bird) to half a row step above world height 0.
    float getCurrentScrollHeight(bool birdMoved) const;
    engine::Routine timerLevelContinued();
    void CheckLowestPosition();
    void setupForLevelScroll();
    void raiseGameScrolledEvent();
    // Snaps stray bubbles back to their cells. Nothing in the level flow calls it.
    void enforceGridIntegrity();

    // The vertical distance between two neighbouring rows' centres, in world units.
    float RowStep() const;
    // The height the timer level's bottom line takes: one row step above the lowest third of the
    // main camera's view. Places `bottomLinePivot` there too.
    float PlaceBottomLinePivot();

protected:
    void Update() override;

private:
    void FlyInEnded();
    // First bubble of the largest Row, row by row and left to right, winged ones included.
    Bubble* LowestBubble() const;
    void Unlock() const;
    // Unlocks the input and tells the board's listeners once a move of `seconds` is over.
    void UnlockWhenMoved(float seconds);
};

}  // namespace Vorrendal
