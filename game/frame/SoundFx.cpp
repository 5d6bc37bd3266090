#include "game/frame/SoundFx.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/board/PooledObject.h"

namespace Vorrendal {

void SoundFx::OnCreated() { audioSource = GetComponent<engine::AudioSource>(); }

void SoundFx::Play(const engine::ClipRef& clip, float vol) {
    engine::AudioSource* source = audioSource.Get();
    if (!clip || !source) return;
    source->SetClip(clip);
    source->Play();
    source->SetVolume(vol);
    kill_.Stop();
    kill_ = StartRoutine(KillAfter(this, clip));
}

engine::Routine SoundFx::KillAfter(SoundFx* self, engine::ClipRef clip) {
    // A clip still being made at start-up: its source plays once it is ready, and the player
    // stays out for it.
    if (!clip->IsReady()) co_await engine::Until([clip] { return clip->IsReady(); });
    co_await engine::Seconds(static_cast<float>(clip->Length()) + kReturnMargin);
    self->KillSoundFx();
}

void SoundFx::KillSoundFx() {
    if (!PooledObject::ReturnToPool(GetGameObject())) {
        engine::Log::Warning("Sound: player '" + GetGameObject()->Name() + "' has no pool to go back to");
        GetGameObject()->SetActive(false);
    }
}

}  // namespace Vorrendal
