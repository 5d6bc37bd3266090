#pragma once
// The pause popup: its Continue resumes the level and closes it.

#include "game/play/TimedNotice.h"

namespace Vorrendal {

class PausePopup : public TimedNotice {
public:
    static constexpr const char* kTemplatePath = "Popups/PausePopup";

    void OnContinueButtonPressed();
};

}  // namespace Vorrendal
