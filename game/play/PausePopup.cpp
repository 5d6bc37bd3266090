#include "game/play/PausePopup.h"

#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "game/play/GameScreen.h"

namespace Vorrendal {

void PausePopup::OnContinueButtonPressed() {
    if (closing()) return;
    if (auto* screen = dynamic_cast<GameScreen*>(ParentScreen.Get())) screen->onGameResumed();
    Close();
}

ENGINE_REGISTER_TEMPLATE(PausePopup::kTemplatePath, [] {
    engine::GameObject* root = TimedNotice::BuildPanel("PausePopup", "Paused");
    auto* popup = root->AddComponent<PausePopup>();
    engine::GameObject* button = TimedNotice::AddButton(root, "Continue", -100);
    const engine::Ref<PausePopup> self(popup);
    button->GetComponent<engine::ui::Button>()->OnClick().Add([self] {
        if (PausePopup* p = self.Get()) p->OnContinueButtonPressed();
    });
    return root;
});

}  // namespace Vorrendal
