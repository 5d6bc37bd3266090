#pragma once
// The game's sound facade. Until the mixer arrives it only records what was asked to play.

#include <string>
#include <vector>

namespace Vorrendal {

class SoundPlayer {
public:
    struct PlayedSound {
        std::string name;
        float volume;
    };

    static void PlaySoundFx(const std::string& soundName, float vol);

    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();
};

}  // namespace Vorrendal
