#pragma once
// The notice shown on the first attempt of a new level; it closes itself.

#include "game/play/TimedNotice.h"

namespace Vorrendal {

class FirstAttemptPopup : public TimedNotice {
public:
    static constexpr const char* kTemplatePath = "Popups/FirstAttemptPopup";

    FirstAttemptPopup();
};

}  // namespace Vorrendal
