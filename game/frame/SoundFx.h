#pragma once
// One pooled effect player: plays a clip once, then goes back to its pool shortly after the end.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace Vorrendal {

class SoundFx : public engine::Component {
public:
    // How long the player stays out after its clip, so the tail is never cut.
    static constexpr float kReturnMargin = 0.1f;

    engine::Ref<engine::AudioSource> audioSource;

    void Play(const engine::ClipRef& clip, float vol);
    void KillSoundFx();

protected:
    void OnCreated() override;

private:
    static engine::Routine KillAfter(SoundFx* self, engine::ClipRef clip);
    engine::RoutineHandle kill_;
};

}  // namespace Vorrendal
