#pragma once
// A notice that pops in, rises and fades out each time its object is shown. Nothing in the game
// shows it; the scene keeps it ready.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace Vorrendal {

class AlmostThere : public engine::Component {
public:
    static constexpr float kRiseTo = 600;

    // Set in the scene: the notice's canvas, with a canvas group.
    engine::Ref<engine::GameObject> canvas;
    float position = 0;  // the canvas's local height at creation
    engine::Ref<engine::Camera> canvasCamera;

protected:
    void OnCreated() override;
    void OnActivated() override;
};

}  // namespace Vorrendal
