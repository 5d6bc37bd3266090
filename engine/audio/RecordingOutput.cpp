/*
 * Turns what happens to a voice into an AudioEvent, stamped with the frame it happened in, and
 * appends it to a list that keeps call order and grows until Clear.
 */
#include "engine/audio/RecordingOutput.h"

#include "engine/core/Time.h"

namespace engine {

const char* AudioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
    case AudioEvent::Kind::Play: return "Play";
    case AudioEvent::Kind::Stop: return "Stop";
    case AudioEvent::Kind::End: return "End";
    case AudioEvent::Kind::Loop: return "Loop";
    case AudioEvent::Kind::Change: return "Change";
    }
    return "?";
}

void RecordingOutput::Record(AudioEvent::Kind kind, const Voice& voice) {
    AudioEvent e;
    e.kind = kind;
    e.frame = Time::FrameCount();
    e.time = Time::UnscaledTime();
    e.source = voice.source;
    e.sourceName = std::string(voice.sourceName);
    // A voice without a clip is still recorded, with an empty clip name.
    e.clip = voice.clip ? voice.clip->name : std::string();
    e.volume = voice.volume;
    e.gain = voice.gain;
    e.mute = voice.mute;
    e.loop = voice.loop;
    events_.push_back(std::move(e));
}

}  // namespace engine
