#pragma once
// A bubble that lost its hold on the top row leaves the grid on a curved flight towards the
// collection point, and is scored and returned to its pool as the flight ends. The turn resolver
// empties the cell first, then calls Fall.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CircleCollider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace Vorrendal {

class Bubble;
class CollectableBubble;
class Level;

class Falling : public engine::Component {
public:
    // Length of every flight, and the moment the score is handed over.
    static constexpr float kFlightSeconds = 1.0f;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // of the first child
    engine::Ref<engine::CircleCollider2D> circleCollider;
    engine::Ref<engine::GameObject> body;  // kept for the physics side; nothing reads it
    engine::Ref<Bubble> bubble;
    bool collectable = false;
    engine::Ref<engine::GameObject> animSprite;  // collectables: shown while it flies
    engine::Ref<CollectableBubble> collectableBubble;

    // showscore and delay go on to the score label at the end of the flight.
    void Fall(Level* level, bool showscore, float delay);
    void DropBubble();
    engine::Routine AutoDestroy(bool showscore, float delay);
    void flyToNewLocation(Level* level);

    // Whether a flight started by Fall is still running (for "run until quiet").
    bool IsFalling() const { return falling_; }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    bool falling_ = false;
    engine::TweenHandle flight_;  // a sequence for collectables, one path tween for the rest
};

}  // namespace Vorrendal
