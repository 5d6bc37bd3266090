#pragma once
// `engine::SynthTrack`: what synthesised voices are made with. A mono track that notes and
// filtered noise are mixed into, each with a short attack, an exponential decay and a fade at its
// end so nothing clicks, then scaled to a peak and made into a stereo clip.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRandom.h"

namespace engine {

enum class SynthWave {
    Sine,
    Soft,      // a sine with a little of its octave
    Square,    // a few odd harmonics only: a hard square aliases into a buzz at these pitches
    Triangle,  // likewise
};

// The pitch in Hz of a MIDI note number (69 is the A at 440 Hz).
double MidiHz(double note);

class SynthTrack {
public:
    explicit SynthTrack(double seconds);

    // A note gliding exponentially from f0 to f1 Hz: a short attack, an exponential decay
    // (`decay` per second) and a fade to silence at its end, so nothing clicks.
    void Tone(double start, double length, double f0, double f1, SynthWave wave, double amp, double decay);
    // White noise through two one-pole low-passes whose cutoff glides from c0 to c1 Hz.
    void Noise(double start, double length, double c0, double c1, double amp, double decay, SynthRandom& rng);
    // Scaled so its loudest sample sits at `peak` of full scale.
    AudioClip Finish(std::string_view name, double peak) const;

private:
    bool Span(double start, double length, size_t& begin, size_t& n) const;
    // 3 ms attack, 6 ms release (less for very short notes).
    static double Shape(size_t i, size_t n);

    std::vector<float> s_;
};

}  // namespace engine
