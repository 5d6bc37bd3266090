#pragma once
// The idle hint: a hand that shows the aiming drag once nobody has touched the screen for a few
// seconds while a shot is possible. Every touch the shooter reports hides it and restarts the count.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace Vorrendal {

class GameScreen;
class Shooter;

class IdleStateAnimation : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> GORotationPlaceholder;
    engine::Ref<engine::GameObject> GOHand;
    engine::Ref<engine::ui::Image> touchRing;
    engine::Ref<Shooter> shooter;
    engine::Ref<GameScreen> gameScreen;

    bool playingSequence = false;
    engine::Sequence seq;
    float fadeInDuration = 0.2f;
    float fadeOutDuration = 0.2f;
    float startDelay = 0.2f;
    float finishDelay = 0.2f;
    float repeatAnimationDelay = 2;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float idleStateDuration = 5;
    float idleStateTimer = 0;

    void TouchEvent();
    void startAnimation();
    void playAnimation();
    void stopAnimation();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

private:
    bool CanShowHint() const;
};

}  // namespace Vorrendal
