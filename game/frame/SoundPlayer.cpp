#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {
std::vector<SoundPlayer::PlayedSound>& Log() {
    static std::vector<SoundPlayer::PlayedSound> played;
    return played;
}
}  // namespace

void SoundPlayer::PlaySoundFx(const std::string& soundName, float vol) { Log().push_back({soundName, vol}); }

const std::vector<SoundPlayer::PlayedSound>& SoundPlayer::Played() { return Log(); }
void SoundPlayer::ClearPlayed() { Log().clear(); }

}  // namespace Vorrendal
