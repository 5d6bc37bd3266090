#pragma once
// The charge orb beside the launcher. Hidden for now: no level fills it yet.

#include "engine/core/Component.h"

namespace Vorrendal {

class Orb : public engine::Component {};

}  // namespace Vorrendal
