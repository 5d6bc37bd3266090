/*
 * Passes the name on to SoundPlayer and keeps no state.
 */
#include "game/frame/PlaySound.h"

#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

void PlaySound::Play(const std::string& soundName) { SoundPlayer::PlaySoundFx(soundName, 1.0f); }

}  // namespace Vorrendal
