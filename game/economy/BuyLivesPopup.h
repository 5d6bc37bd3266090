#pragma once
// The buy-lives dialog, opened when Play or replay finds no life left. For now it only says so;
// refilling comes with the wallet.

#include "game/economy/PlaceholderPopup.h"

namespace Vorrendal {

class BuyLivesPopup : public PlaceholderPopup {
public:
    static constexpr const char* kTemplatePath = "Popups/BuyLivesPopup";
    static constexpr const char* kMessage = "No lives left";
};

}  // namespace Vorrendal
