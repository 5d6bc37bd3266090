/*
 * Gives ice its own cover type, with BubbleCover's behaviour unchanged.
 */
#pragma once

#include "game/board/BubbleCover.h"

namespace Vorrendal {

class IceCover : public BubbleCover {};

}  // namespace Vorrendal
