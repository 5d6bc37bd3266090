#pragma once
// Base of a cover object (ice, cloud) sitting on a colour bubble as its second child. Removing
// a cover is the turn's work; the cover itself has no behaviour.

#include "engine/core/Component.h"

namespace Vorrendal {

class BubbleCover : public engine::Component {};

}  // namespace Vorrendal
