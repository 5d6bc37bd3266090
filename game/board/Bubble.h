#pragma once
// Base of every bubble on the board, in the launcher queue or in flight. Bubbles are pooled:
// activation starts every use from a clean state, and they are returned, never destroyed.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class CircleCollider2D;
class SpriteRenderer;
class Camera;
}  // namespace engine

namespace Vorrendal {

class ColorBubble;
class FxPool;
class GameLogic;
class ObjectPool;

// The family a bubble's class belongs to, fixed at construction. The board asks it of every
// bubble it matches, scores and drops, thousands in one frame on a tall board; `BubbleAs` answers
// from it without the class-hierarchy walk of a dynamic_cast.
enum class BubbleFamily : uint8_t { Plain, Colour, Blocker, Special, Collectable, Booster };

class Bubble : public engine::Component {
public:
    Bubble();

    BubbleFamily Family() const { return family_; }

    int Row = -1;     // the grid cell; -1 until placed
    int Column = -1;
    engine::Ref<GameLogic> gameLogic;  // set by whoever hands the bubble out
    int score = 0;
    bool CollidingWithAnotherBubble = false;
    bool hasSpiderWeb = false;
    bool isFlyingBubble = false;
    engine::Vec3 shootDir{};
    engine::Ref<engine::CircleCollider2D> circleCollider;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::string originalSprite;
    engine::Ref<engine::Camera> mainCamera;
    bool IsBeingDestroyed = false;
    bool playColorBubbleSFX = true;

    ColorBubble* colorBubble() const;
    void colorBubble(ColorBubble* value);

    // Explosions may destroy it.
    virtual bool CanBeDestroyed() { return true; }
    virtual void ShowExplosionFx(FxPool* fxPool);
    virtual void playExplosionSound() {}

    // Flies the shot along the aimed path, then hands the touched bubbles to the turn resolver.
    void Shoot(const std::vector<engine::Vec3>& path, const std::vector<Bubble*>& collidedBubbles);
    // The flight of a shot that reaches the top line without touching a bubble.
    void ShootTopRow(const std::vector<engine::Vec3>& path, const std::vector<Bubble*>& collidedBubbles);
    // The path's length in the x-y plane over the shot speed.
    static float getDurationForPath(const std::vector<engine::Vec3>& path);
    void Explode();
    void SetColliderEnabled(bool enabled);
    // Its lower edge has come below the top of the view.
    bool isVisible();
    // It still holds its own cell and is above the lower third of the screen.
    bool isPresentInGrid();

protected:
    explicit Bubble(BubbleFamily family) : family_(family) {}

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // Puts an effect from the pool at the bubble's world position; nothing without a pool.
    void ShowEffectFrom(ObjectPool* pool);

private:
    // A recycled bubble must come out bare: covers, webs and wings go back to their pools.
    void ReturnOverlays();

    engine::Ref<ColorBubble> colorBubble_;
    BubbleFamily family_ = BubbleFamily::Plain;
};

// The bubble as the root class of its family (ColorBubble, BlockerBubble, SpecialBubble,
// CollectableBubble, IGBBubble), or null when it belongs to another family.
template <class T>
T* BubbleAs(Bubble* bubble) {
    return bubble && bubble->Family() == T::kFamily ? static_cast<T*>(bubble) : nullptr;
}
template <class T>
const T* BubbleAs(const Bubble* bubble) {
    return bubble && bubble->Family() == T::kFamily ? static_cast<const T*>(bubble) : nullptr;
}

}  // namespace Vorrendal
