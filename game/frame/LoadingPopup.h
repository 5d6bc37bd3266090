#pragma once
// A dialog that only says the game is busy ("Popups/LoadingPopup"); whoever opened it closes it.

#include "game/frame/Popup.h"

namespace Vorrendal {

class LoadingPopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/LoadingPopup";
};

}  // namespace Vorrendal
