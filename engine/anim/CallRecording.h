#pragma once
// Animators and skeletons keep the calls they were given (triggers set, states and clips played)
// only while recording is on. Tests switch it on to check what was played; a game running for
// hours would otherwise keep every trigger and clip it ever played.

namespace engine {

void RecordAnimationCalls(bool on);
bool RecordingAnimationCalls();

// Recording on for its lifetime.
struct AnimationCallRecording {
    AnimationCallRecording() { RecordAnimationCalls(true); }
    ~AnimationCallRecording() { RecordAnimationCalls(false); }
    AnimationCallRecording(const AnimationCallRecording&) = delete;
    AnimationCallRecording& operator=(const AnimationCallRecording&) = delete;
};

}  // namespace engine
