/*
 * Keeps one process-wide recording switch, off until RecordAnimationCalls turns it on.
 */
#include "engine/anim/CallRecording.h"

namespace engine {

namespace {
bool gRecording = false;
}  // namespace

void RecordAnimationCalls(bool on) { gRecording = on; }
bool RecordingAnimationCalls() { return gRecording; }

}  // namespace engine
