#pragma once
// A bystander of the level scene: it keeps the scene's references and the main camera, and
// does nothing else.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace Vorrendal {

class GameScreen;
class PlayerBubbles;
class Shooter;

class InputDetector : public engine::Component {
public:
    engine::Ref<GameScreen> gameScreen;
    engine::Ref<PlayerBubbles> playerBubbles;
    engine::Ref<Shooter> shooter;
    engine::Ref<engine::GameObject> energyOrb;
    engine::Ref<engine::Camera> mainCamera;

protected:
    void OnStarted() override;
};

}  // namespace Vorrendal
