/*
 * Mixes notes and noise into one mono float buffer and renders it as 16-bit samples. Tone and
 * Noise ask Span to turn seconds into a sample range cut to the track, then add source times decay
 * times the Shape ramp to what is already there. Parts may therefore overlap and sum past 1.0,
 * since Finish scales the whole track by its loudest sample.
 */
#include "engine/audio/SynthTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kRate = AudioClip::kRate;

// `phase` counts turns, not radians: 0.25 is a quarter of a cycle.
double WaveAt(SynthWave wave, double phase) {
    const double x = kTwoPi * phase;
    switch (wave) {
    case SynthWave::Sine: return std::sin(x);
    case SynthWave::Soft: return 0.8 * std::sin(x) + 0.2 * std::sin(2 * x);
    case SynthWave::Square: return 0.75 * (std::sin(x) + std::sin(3 * x) / 3 + std::sin(5 * x) / 5);
    case SynthWave::Triangle: return 0.81 * (std::sin(x) - std::sin(3 * x) / 9 + std::sin(5 * x) / 25);
    }
    return 0;
}

}  // namespace

// Twelve semitones double the pitch, so note 81 gives 880 Hz.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

SynthTrack::SynthTrack(double seconds) : s_(static_cast<size_t>(std::llround(seconds * kRate)), 0.0f) {}

void SynthTrack::Tone(double start, double length, double f0, double f1, SynthWave wave, double amp, double decay) {
    size_t begin = 0, n = 0;
    if (!Span(start, length, begin, n)) return;
    // The ratio applied at each sample, so both pitches must be above zero. From 400 to 100 Hz
    // over 2 samples it is 0.5: 400, then 200, with 100 reached just past the end.
    const double glide = std::pow(f1 / f0, 1.0 / static_cast<double>(n));
    const double fall = std::exp(-decay / kRate);
    double f = f0, phase = 0, env = amp;
    for (size_t i = 0; i < n; ++i) {
        s_[begin + i] += static_cast<float>(env * Shape(i, n) * WaveAt(wave, phase));
        phase += f / kRate;
        // Keeping the phase within one turn stops it from losing precision over a long note.
        phase -= std::floor(phase);
        f *= glide;
        env *= fall;
    }
}

void SynthTrack::Noise(double start, double length, double c0, double c1, double amp, double decay,
                       SynthRandom& rng) {
    size_t begin = 0, n = 0;
    if (!Span(start, length, begin, n)) return;
    const double glide = std::pow(c1 / c0, 1.0 / static_cast<double>(n));
    const double fall = std::exp(-decay / kRate);
    double cutoff = c0, env = amp, y1 = 0, y2 = 0;
    for (size_t i = 0; i < n; ++i) {
        // The share of the gap to its input that each low-pass closes per sample; it nears 1 as
        // the cutoff rises. It is worked out anew each time because the cutoff glides.
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
        y1 += a * (rng.Between(-1.0, 1.0) - y1);
        y2 += a * (y1 - y2);
        s_[begin + i] += static_cast<float>(env * Shape(i, n) * y2 * 2.0);
        cutoff *= glide;
        env *= fall;
    }
}

AudioClip SynthTrack::Finish(std::string_view name, double peak) const {
    float loudest = 0;
    for (const float v : s_) loudest = std::max(loudest, std::fabs(v));
    // A silent track gets a gain of 0 instead of a division by zero.
    const double gain = loudest > 0 ? peak / loudest : 0.0;
    AudioClip clip;
    clip.name = std::string(name);
    clip.origin = AudioClip::Origin::Synthesised;
    clip.samples.reserve(s_.size() * AudioClip::kChannels);
    for (const float v : s_) {
        const auto sample = static_cast<int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0));
        clip.samples.push_back(sample);
        clip.samples.push_back(sample);
    }
    return clip;
}

bool SynthTrack::Span(double start, double length, size_t& begin, size_t& n) const {
    // A start that rounds below zero wraps to a huge index and is turned away like one past the
    // end. That check also keeps the subtraction below from wrapping.
    begin = static_cast<size_t>(std::llround(start * kRate));
    if (begin >= s_.size() || length <= 0) return false;
    n = std::min(static_cast<size_t>(std::llround(length * kRate)), s_.size() - begin);
    return n > 0;
}

double SynthTrack::Shape(size_t i, size_t n) {
    // Each ramp takes at most a quarter of the note. With 100 samples both are 25 long: sample 0
    // is silent, sample 50 is at full level and sample 99 is at 1/25.
    const double attack = std::min(0.003 * kRate, n / 4.0);
    const double release = std::min(0.006 * kRate, n / 4.0);
    double s = 1.0;
    if (static_cast<double>(i) < attack) s = static_cast<double>(i) / attack;
    const double left = static_cast<double>(n - i);
    if (left < release) s = std::min(s, left / release);
    return s;
}

}  // namespace engine
