/*
 * Builds the object that carries the looping music and keeps it alive across scene loads. The
 * builder sets up an audio source that plays on activation, then adds the component, whose
 * OnCreated mutes that source if the stored music switch is 0. The switch is read here only on
 * creation.
 */
#include "game/frame/BackgroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "game/art/GameSounds.h"
#include "game/frame/SoundSystem.h"

namespace Vorrendal {

void BackgroundMusic::OnCreated() {
    GetGameObject()->GetWorld().DontDestroyOnLoad(GetGameObject());
    // A missing key plays: only a stored 0 mutes.
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    if (prefs.HasKey(SoundSystem::kMusicEnabledKey) && prefs.GetInt(SoundSystem::kMusicEnabledKey, 1) == 0)
        if (auto* source = GetComponent<engine::AudioSource>()) source->SetMute(true);
}

namespace {
engine::GameObject* BuildBackgroundMusic() {
    engine::GameObject* root = engine::World::Current().CreateObject("BackgroundMusic");
    auto* source = root->AddComponent<engine::AudioSource>();
    source->SetClip(GameSounds::kMusicClip);
    source->SetLoop(true);
    source->SetPlayOnActivation(true);
    // Added after the audio source, because OnCreated looks for the source on the same object.
    root->AddComponent<BackgroundMusic>();
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE(BackgroundMusic::kTemplatePath, BuildBackgroundMusic);

}  // namespace Vorrendal
