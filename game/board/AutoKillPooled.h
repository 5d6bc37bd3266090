#pragma once
// Returns its effect object to its pool a fixed time after each activation.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class PooledObject;

class AutoKillPooled : public engine::Component {
public:
    float Delay = 2.0f;  // seconds
    engine::Ref<PooledObject> pooledObject;
    float accTime = 0;

protected:
    void OnActivated() override;
    void OnStarted() override;
    void Update() override;
};

}  // namespace Vorrendal
