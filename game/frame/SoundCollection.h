#pragma once
// A list of clips; each clip's name is its sound name.

#include <vector>

#include "engine/audio/AudioClip.h"

namespace Vorrendal {

struct SoundCollection {
    std::vector<engine::ClipRef> Sounds;
};

}  // namespace Vorrendal
