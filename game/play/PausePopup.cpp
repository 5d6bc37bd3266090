/*
 * Runs the pause popup: it shows the level number, flips the stored music and sound switches, and
 * passes Continue and Quit on to callbacks set by the opener. The builder at the end creates the
 * buttons and binds them to the handlers. The stored switches, the sound player and the button
 * pictures have to change together, so each switch handler updates all three. Quit opens a
 * question on the parent screen and leaves this popup open beneath it.
 */
#include "game/play/PausePopup.h"

#include <string>

#include "engine/core/Templates.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/frame/AlertPopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/BaseScreen.h"
#include "game/frame/PopupLayout.h"
#include "game/frame/SoundPlayer.h"
#include "game/frame/SoundSystem.h"
#include "game/frame/SpriteSwapper.h"
#include "game/play/ConfirmationPopup.h"

namespace Vorrendal {

namespace {

// Gives null for a missing button or one without a swapper, so callers can skip the picture
// change.
SpriteSwapper* SwapperOf(const engine::Ref<AnimatedButton>& button) {
    return button ? button->GetGameObject()->GetComponent<SpriteSwapper>() : nullptr;
}

// Flips a stored 1/0 switch and returns whether it was off before.
bool Flip(const char* key) {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    // A key never stored counts as 1, which is on. The first flip then stores 0 and returns false,
    // and that result doubles as the new state for the sound player.
    const int was = store.GetInt(key, 1);
    store.SetInt(key, 1 - was);
    return was == 0;
}

}  // namespace

void PausePopup::OnStarted() {
    Popup::OnStarted();
    btnPressedFlag = false;
    engine::PrefsStore& store = engine::PrefsStore::Current();
    // The template starts with the on picture, so only a stored 0 needs a swap.
    if (store.GetInt(SoundSystem::kMusicEnabledKey, 1) == 0)
        if (SpriteSwapper* swapper = SwapperOf(musicButton)) swapper->SwapSprite();
    if (store.GetInt(SoundSystem::kSoundEnabledKey, 1) == 0)
        if (SpriteSwapper* swapper = SwapperOf(soundButton)) swapper->SwapSprite();
    std::string text = "Level ";
    text += std::to_string(levelNumber);
    if (engine::ui::Text* label = levelText.Get()) label->SetText(text);
}

void PausePopup::OnDestroyed() {
    Popup::OnDestroyed();
    if (onGone) onGone();
}

void PausePopup::OnButtonPressed(bool isQuitButton) {
    // The flag keeps a second Continue or Quit from being handled while the first is still in
    // progress.
    if (closing() || btnPressedFlag) return;
    btnPressedFlag = true;
    if (isQuitButton)
        OnQuitButtonPressed();
    else
        OnContinueButtonPressed();
}

void PausePopup::OnQuitButtonPressed() {
    // The question gets its own copy of onQuit, so accepting it does not depend on this popup's
    // member.
    if (BaseScreen* screen = ParentScreen.Get())
        screen->OpenPopup<ConfirmationPopup>([quit = onQuit](ConfirmationPopup& popup) {
            popup.SetInfo("Do you really want to quit the game?", "(You will lose a life)");
            popup.onAccept = quit;
        });
    // Cleared at once, so that Continue and Quit work again if the player declines the question.
    btnPressedFlag = false;
}

void PausePopup::OnContinueButtonPressed() {
    if (closing()) return;
    // The level resumes before the closing starts; onGone follows only when the popup is
    // destroyed.
    if (onResume) onResume();
    btnPressedFlag = false;
    Close();
}

void PausePopup::OnMusicButtonPressed() {
    if (closing()) return;
    SoundPlayer::SetMusicEnabled(Flip(SoundSystem::kMusicEnabledKey));
    if (SpriteSwapper* swapper = SwapperOf(musicButton)) swapper->SwapSprite();
}

void PausePopup::OnSoundButtonPressed() {
    if (closing()) return;
    SoundPlayer::SetSoundEnabled(Flip(SoundSystem::kSoundEnabledKey));
    if (SpriteSwapper* swapper = SwapperOf(soundButton)) swapper->SwapSprite();
}

void PausePopup::btnHelpPressed() {
    if (closing()) return;
    if (BaseScreen* screen = ParentScreen.Get()) screen->OpenPopup<AlertPopup>();
}

namespace {

// The on picture serves both as the button's first picture and as the enabled one, which OnStarted
// relies on.
AnimatedButton* Switch(engine::GameObject* frame, const char* name, const char* on, const char* off, float x) {
    AnimatedButton* button = PopupLayout::MakeButton(frame, name, "", on, {x, 60}, {150, 150});
    auto* swapper = button->GetGameObject()->AddComponent<SpriteSwapper>();
    swapper->enabledSprite = on;
    swapper->disabledSprite = off;
    return button;
}

engine::GameObject* BuildPausePopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("PausePopup");
    auto* popup = root->AddComponent<PausePopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {860, 900});
    popup->levelText = PopupLayout::MakeLabel(frame, "LevelText", "Level 1", 72, {0, 340}, {700, 110});
    AnimatedButton* music = Switch(frame, "MusicButton", "ui/music/on", "ui/music/off", -200);
    music->onClick.Add(popup, &PausePopup::OnMusicButtonPressed);
    popup->musicButton = music;
    AnimatedButton* sound = Switch(frame, "SoundButton", "ui/sound/on", "ui/sound/off", 0);
    sound->onClick.Add(popup, &PausePopup::OnSoundButtonPressed);
    popup->soundButton = sound;
    AnimatedButton* help = PopupLayout::MakeButton(frame, "HelpButton", "?", "ui/button/blue", {200, 60}, {150, 150});
    help->onClick.Add(popup, &PausePopup::btnHelpPressed);
    AnimatedButton* resume =
        PopupLayout::MakeButton(frame, "ContinueButton", "Continue", "ui/button/green", {0, -170}, {460, 140});
    // Holds a Ref and looks it up at the press, so a press that finds no popup does nothing.
    resume->onClick.Add([p = engine::Ref<PausePopup>(popup)] {
        if (PausePopup* pause = p.Get()) pause->OnButtonPressed(false);
    });
    AnimatedButton* quit = PopupLayout::MakeButton(frame, "QuitButton", "Quit", "ui/button/red", {0, -340}, {460, 140});
    quit->onClick.Add([p = engine::Ref<PausePopup>(popup)] {
        if (PausePopup* pause = p.Get()) pause->OnButtonPressed(true);
    });
    return root;
}

ENGINE_REGISTER_TEMPLATE(PausePopup::kTemplatePath, BuildPausePopup);

}  // namespace

}  // namespace Vorrendal
