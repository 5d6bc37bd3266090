/*
 * Gives end-of-level popups their opening sound, their way out and their replay. Equip adds the
 * components that OnStarted and the close button use, so it belongs in the building of the popup.
 */
#include "game/play/EndGamePopup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PrefsStore.h"
#include "game/economy/BuyLivesPopup.h"
#include "game/frame/BaseScreen.h"
#include "game/frame/ScreenTransition.h"
#include "game/frame/SoundSystem.h"
#include "game/play/EndLevelLinks.h"

namespace Vorrendal {

void EndGamePopup::Equip(EndGamePopup* popup) {
    engine::GameObject* root = popup->GetGameObject();
    auto* change = root->AddComponent<ScreenTransition>();
    change->Scene = ScreenTransition::kMapSceneName;
    popup->transition = change;
    auto* source = root->AddComponent<engine::AudioSource>();
    source->SetClip(kOpenSound);
    popup->audioSource = source;
}

void EndGamePopup::OnStarted() {
    Popup::OnStarted();
    // An unset sound setting reads as 0, so the popup stays silent until 1 is stored.
    if (engine::PrefsStore::Current().GetInt(SoundSystem::kSoundEnabledKey, 0) == 1)
        if (engine::AudioSource* source = audioSource.Get()) source->Play();
}

void EndGamePopup::OnCloseButtonPressed() {
    if (closing()) return;
    // A change refused while another runs leaves the popup to take the press again.
    if (ScreenTransition* change = transition.Get(); change && !change->PerformTransition()) return;
    SetClosingFlag();
}

void EndGamePopup::OnReplayButtonPressed() {
    if (closing()) return;
    BaseScreen* screen = ParentScreen.Get();
    if (!screen || !onReplay) return;
    // Replay needs at least one life though none is taken here; with none left, the purchase popup
    // opens and this one stays.
    if (EndLevelLinks::LivesCount() < 1) {
        screen->OpenPopup<BuyLivesPopup>();
        return;
    }
    onReplay();
    Close();
}

}  // namespace Vorrendal
