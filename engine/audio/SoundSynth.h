#pragma once
// Synthesised sounds by clip name, so a game is audible without sound files. A voice registered
// under a name makes its clip (see SynthTrack.h) from a random source seeded by the name: the same
// name always gives the same samples, and two names on one voice sound apart. A name without a
// voice gets a plain tone of its own.
//
// Every audio system started takes a clip for each registered name (see AudioSystem.h); a sound
// file of the name replaces it there (see SoundFiles.h). Register before the audio starts.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRandom.h"

namespace engine {

namespace SoundSynth {

using Voice = std::function<AudioClip(std::string_view name, SynthRandom& random)>;

// A later registration under the same name replaces the voice, for the audio systems started after.
void Register(std::string name, Voice voice);
bool Has(std::string_view name);
std::vector<std::string> Names();  // sorted

AudioClip Synthesise(std::string_view name);

// The clip of every registered name, made the first time it is asked for after its registration
// and kept for the rest of the process.
std::vector<ClipRef> Clips();
// The same clips at once, those not made yet still unready: their samples are made on worker
// threads (in name order, two at a time) and each becomes ready when they are in. The samples are
// those Clips() would have made.
std::vector<ClipRef> ClipsInBackground();
// Waits until every clip handed out unready is ready.
void AwaitClips();

}  // namespace SoundSynth

}  // namespace engine
