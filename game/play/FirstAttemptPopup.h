#pragma once
// The notice shown on the first attempt of a new level, without the dimming panel; it closes
// itself after a moment and the level screen goes on from its close.

#include "engine/core/Routine.h"
#include "game/frame/Popup.h"

namespace Vorrendal {

class FirstAttemptPopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/FirstAttemptPopup";
    static constexpr const char* kMessage = "Win on your first try to earn a golden pin!";

protected:
    void OnStarted() override;

private:
    engine::Routine AutoKill();
};

}  // namespace Vorrendal
