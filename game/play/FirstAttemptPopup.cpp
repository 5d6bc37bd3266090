#include "game/play/FirstAttemptPopup.h"

#include "engine/core/Templates.h"
#include "game/play/AnimationConstants.h"

namespace Vorrendal {

FirstAttemptPopup::FirstAttemptPopup() { closeAfterSeconds = AnimationConstants::popupDurationFirstAttempt; }

ENGINE_REGISTER_TEMPLATE(FirstAttemptPopup::kTemplatePath, [] {
    engine::GameObject* root = TimedNotice::BuildPanel("FirstAttemptPopup", "A new level! Good luck!");
    root->AddComponent<FirstAttemptPopup>();
    return root;
});

}  // namespace Vorrendal
