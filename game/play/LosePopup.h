#pragma once
// The end popup of a lost level; everything it does is the base's.

#include "game/play/EndGamePopup.h"

namespace Vorrendal {

class LosePopup : public EndGamePopup {};

}  // namespace Vorrendal
