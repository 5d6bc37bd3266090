#pragma once
// The pause popup: the level number, the music and sound switches, help, Continue (back to the
// level) and Quit (asks first, then costs a life).

#include "engine/core/Object.h"
#include "game/frame/Popup.h"

namespace engine::ui {
class Text;
}

namespace Vorrendal {

class AnimatedButton;

class PausePopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/PausePopup";
    static constexpr const char* kConfirmationPopup = "Popups/ConfirmationPopup";
    static constexpr const char* kAlertPopup = "Popups/AlertPopup";

    engine::Ref<AnimatedButton> musicButton;
    engine::Ref<AnimatedButton> soundButton;
    bool btnPressedFlag = false;
    engine::Ref<engine::ui::Text> levelText;

    void OnButtonPressed(bool isQuitButton);
    void OnQuitButtonPressed();
    void OnContinueButtonPressed();
    void OnMusicButtonPressed();
    void OnSoundButtonPressed();
    void btnHelpPressed();

protected:
    void OnStarted() override;
    void OnDestroyed() override;
};

}  // namespace Vorrendal
