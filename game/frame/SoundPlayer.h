#pragma once
// The game's sound facade: plays effects by name from anywhere, through the start-up SoundSystem,
// and flips the stored sound and music switches.

#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace Vorrendal {

class SoundSystem;

class SoundPlayer {
public:
    // What the game asked to play, heard or not (switched off, no clip, no SoundSystem yet): the
    // latest requests only (RecordLimit.h).
    struct PlayedSound {
        std::string name;
        float volume;
    };

    static void PlaySoundFx(const std::string& soundName, float vol);
    // A routine for the caller to start on one of its components; it stops with its owner.
    static engine::Routine PlaySoundFxDelayed(std::string soundName, float delay, float vol);
    // The same delay on a sequence that belongs to no object, for callers that go back to a pool
    // before the delay ends.
    static void playSFX(const std::string& soundName, float delay, float vol);
    static void SetSoundEnabled(bool soundEnabled);
    static void SetMusicEnabled(bool musicEnabled);

    // The start-up SoundSystem; looked up again while none is known or the known one is gone, so
    // an early call cannot leave the game silent.
    static SoundSystem* System();

    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();
};

}  // namespace Vorrendal
