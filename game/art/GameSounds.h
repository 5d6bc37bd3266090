#pragma once
// The game's sounds without sound files: every clip name it plays, each with a synthesised voice
// of its family (clicks, coin blips, bursts, bells, chirps, cheers, fanfares...), and the looping
// music. A file resources/sounds/<name>.wav or .ogg still takes the place of a name's voice.

#include <string>
#include <vector>

namespace Vorrendal::GameSounds {

// The looping background music (16 seconds).
inline constexpr const char* kMusicClip = "Music";

// Every name with a voice, the music included.
const std::vector<std::string>& Names();

// Gives every name its voice with the engine's synthesiser; RegisterGameArt does, once.
void Register();

}  // namespace Vorrendal::GameSounds
