#pragma once
// Bound to button and animation events in templates: plays one named effect at full volume.

#include <string>

#include "engine/core/Component.h"

namespace Vorrendal {

class PlaySound : public engine::Component {
public:
    void Play(const std::string& soundName);
};

}  // namespace Vorrendal
