#pragma once
// The level screen's anchors for falling bubbles: pivots the flights pass through, the walls
// bounding them sideways, and the collection animation played as each one arrives.

#include <array>
#include <cstdint>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Vorrendal {

class BubbleFallHelper : public engine::Component {
public:
    engine::Ref<engine::GameObject> primaryPivot;
    engine::Ref<engine::GameObject> secondaryPivot;
    engine::Ref<engine::GameObject> tertiaryPivot;
    engine::Ref<engine::GameObject> collectionPivot;
    engine::Ref<engine::GameObject> bottomLinePivot;
    engine::Ref<engine::GameObject> leftWall;
    engine::Ref<engine::GameObject> rightWall;
    engine::Ref<engine::SkeletonAnimation> animator;
    engine::SkeletonClip spawn;

    // A helper on a new root object of the current world, with its pivots as children (placed
    // by whoever lays the screen out), the given walls and the collection clip "Spawn".
    static BubbleFallHelper* Create(engine::GameObject* leftWall, engine::GameObject* rightWall);

    // The helper of the current scene; empty when none exists.
    static engine::Ref<BubbleFallHelper> Instance;

    engine::Ref<engine::Camera> canvasCamera;

    engine::Vec2 primaryTransform() const;
    engine::Vec2 secondaryTransform() const;
    engine::Vec2 tertiaryTransform() const;
    engine::Vec2 collectionTransform() const;
    engine::Vec2 bottomLineTransform() const;
    float minX() const;
    float maxX() const;
    // All of the above at once, kept while no object moves and the pivots stay the same objects:
    // every faller of a big fall reads them in one frame.
    struct FlightAnchors {
        engine::Vec2 primary, secondary, tertiary, collection, bottomLine;
        float minX = 0, maxX = 0;
    };
    const FlightAnchors& flightAnchors() const;

    // Plays spawn once on track 0; each arrival restarts it.
    void playCollectAnimation();
    engine::Camera* getCanvasCamera() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    mutable FlightAnchors anchors_;
    mutable uint64_t anchorsEdits_ = 0;
    mutable std::array<uint64_t, 7> anchorsFrom_{};
    mutable bool anchorsKept_ = false;
};

}  // namespace Vorrendal
