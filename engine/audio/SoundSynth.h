#pragma once
// Built-in sounds: every clip name the game plays gets a short synthesised clip, so the game is
// fully audible without sound files. The same name always gives the same samples, and no two
// names give the same ones.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace SoundSynth {

// The looping background music (16 seconds).
inline constexpr const char* kMusicClip = "Music";

// Every name with a built-in sound, the music included.
const std::vector<std::string>& BuiltInNames();

// Any name gives a clip; names outside the built-in list get a plain tone of their own.
AudioClip Synthesise(std::string_view name);

}  // namespace SoundSynth

}  // namespace engine
