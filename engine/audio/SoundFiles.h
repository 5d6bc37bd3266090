#pragma once
// Sound files of the designers' data: resources/sounds/<clip name>.wav or .ogg replaces the
// synthesised sound of that name (or adds a clip). Decoded once, at start-up, by SDL2_mixer into
// the clip format; a file that cannot be read or decoded is left out with one log line, so the
// synthesised sound plays in its place.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace SoundFiles {

inline constexpr const char* kFolder = "sounds";

// Every file of the folder that decodes, by name; nothing (and no log) when there is no folder.
// Decodes through the open mixer, else through one opened on SDL's dummy driver for the purpose.
std::vector<AudioClip> LoadAll();
// Whether the folder holds any file LoadAll would try to read; nothing is decoded.
bool AnyInFolder();

// One file's bytes; the mixer must be open in the clip format. Empty clip name on failure, with
// the reason in `error`.
AudioClip Decode(std::string_view clipName, const std::string& bytes, std::string& error);

}  // namespace SoundFiles

}  // namespace engine
