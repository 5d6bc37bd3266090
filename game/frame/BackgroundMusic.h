#pragma once
// The looping music on its persistent object, muted by the player's music switch.

#include "engine/core/Component.h"

namespace Vorrendal {

class BackgroundMusic : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "BackgroundMusic";

protected:
    void OnCreated() override;
};

}  // namespace Vorrendal
