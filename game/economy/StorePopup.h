#pragma once
// The gem store, opened when a continue costs more gems than the player has. For now it only
// says so; the catalogue comes with the store.

#include "game/economy/PlaceholderPopup.h"

namespace Vorrendal {

class StorePopup : public PlaceholderPopup {
public:
    static constexpr const char* kTemplatePath = "Popups/StorePopup";
    static constexpr const char* kMessage = "Not enough gems";
};

}  // namespace Vorrendal
