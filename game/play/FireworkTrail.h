#pragma once
// Three rockets and their bursts with launch and blast sounds, played each time the object is
// enabled again (never on its first enabling).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class FireworkTrail : public engine::Component {
public:
    engine::Ref<engine::GameObject> greenGO, redGO, yellowGO;
    engine::Ref<engine::GameObject> greenEffect, redEffect, yellowEffect;
    bool firstOpen = true;

    void playSound();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
};

}  // namespace Vorrendal
