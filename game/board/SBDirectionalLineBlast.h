#pragma once
// The line blast: a straight line of the grid in one of six directions, turning one step after
// every turn. The arrow shows the direction; the plane flies the line when it goes off.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/board/EventRecords.h"
#include "game/board/SpecialBubble.h"
#include "game/frame/EventManager.h"

namespace Vorrendal {

class SBDirectionalLineBlast : public SpecialBubble, public IEventListener<ETurnCompletedEvent> {
public:
    enum class Direction : int32_t { right = 0, bottomRight = 1, bottomLeft = 2, left = 3, topLeft = 4, topRight = 5 };
    static constexpr int kDirectionCount = 6;
    static constexpr float kArrowTurnSeconds = 0.5f;
    static constexpr float kPlaneAimSeconds = 0.02f;

    engine::Ref<engine::GameObject> GOArrow;
    engine::Ref<engine::GameObject> GOPlane;
    Direction currentDirection = Direction::right;
    engine::Vec3 lastDirection{};  // rotation angles, degrees
    engine::Vec3 lastLocation{};   // world point where the plane ends
    int32_t count = 0;

    // The arrow's angle about the view axis for a direction; the arrow art points left at 0.
    static float AngleOf(Direction direction);

    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) override;
    // One step on after every completed turn, the last wrapping to the first.
    void HandleEvent(ETurnCompletedEvent evt) override;
    void updateCurrentDirection(Direction direction);
    // The plane flies the resolved line; the special goes back to its pool when it arrives.
    void Shoot();

protected:
    // The first use draws its direction; later uses keep the one they had.
    void OnStarted() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void Register();
    void Unregister();
    void FlightEnded();

    bool registered_ = false;
    engine::TweenHandle arrowTurn_;
    engine::TweenHandle planeAim_;
    engine::TweenHandle planeFlight_;
};

}  // namespace Vorrendal
