#include "game/frame/SoundPlayer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "game/frame/RecordLimit.h"
#include "game/frame/SoundSystem.h"

namespace Vorrendal {

namespace {
std::vector<SoundPlayer::PlayedSound>& Log() {
    static std::vector<SoundPlayer::PlayedSound> played;
    return played;
}

engine::Ref<SoundSystem>& Cached() {
    static engine::Ref<SoundSystem> system;
    return system;
}

}  // namespace

SoundSystem* SoundPlayer::System() {
    engine::Ref<SoundSystem>& cached = Cached();
    if (SoundSystem* known = cached.Get(); known && known->IsActiveAndEnabled()) return known;
    // Every sound effect may ask, so the live systems are kept in a list rather than searched for
    // among all objects; the first one in view wins, as a lookup by type would find it.
    SoundSystem* found = nullptr;
    for (SoundSystem* system : SoundSystem::Live()) {
        if (!system->IsDestroyed() && system->GetGameObject()->ActiveInHierarchy()) {
            found = system;
            break;
        }
    }
    cached = found;
    return found;
}

void SoundPlayer::PlaySoundFx(const std::string& soundName, float vol) {
    RecordLatest(Log(), PlayedSound{soundName, vol});
    if (SoundSystem* system = System()) system->PlaySoundFx(soundName, vol);
}

engine::Routine SoundPlayer::PlaySoundFxDelayed(std::string soundName, float delay, float vol) {
    co_await engine::Seconds(delay);
    PlaySoundFx(soundName, vol);
}

void SoundPlayer::playSFX(const std::string& soundName, float delay, float vol) {
    // Unlinked on purpose: it captures only values and outlives whoever asked.
    engine::Sequence::Create().AppendInterval(delay).AppendCallback(
        [name = soundName, vol] { PlaySoundFx(name, vol); });
}

void SoundPlayer::SetSoundEnabled(bool soundEnabled) { SoundSystem::SetSoundEnabled(soundEnabled); }

void SoundPlayer::SetMusicEnabled(bool musicEnabled) { SoundSystem::SetMusicEnabled(musicEnabled); }

const std::vector<SoundPlayer::PlayedSound>& SoundPlayer::Played() { return Log(); }
void SoundPlayer::ClearPlayed() { Log().clear(); }

}  // namespace Vorrendal
