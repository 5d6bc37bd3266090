#pragma once
// The pause popup: the level number, the music and sound switches, help, Continue (back to the
// level) and Quit (asks first, then costs a life). What the level does on each is its opener's.

#include <functional>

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

    engine::Ref<AnimatedButton> musicButton;
    engine::Ref<AnimatedButton> soundButton;
    bool btnPressedFlag = false;
    engine::Ref<engine::ui::Text> levelText;

    // Handed over by the opener: the level shown, what Continue resumes, what an accepted quit
    // does (false when the level cannot be left now; the question stays), and what follows once
    // the popup is gone.
    int levelNumber = 1;
    std::function<void()> onResume;
    std::function<bool()> onQuit;
    std::function<void()> onGone;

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
