#pragma once
// `engine::SynthRandom`: splitmix64, the same sequence on every machine, unlike the standard
// distributions. The synthesiser seeds one from each clip's name, so a voice that draws its
// pitches and lengths from it makes the same samples for a name in every run.

#include <cstdint>

namespace engine {

class SynthRandom {
public:
    explicit SynthRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1), [lo, hi) and 0..n-1.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

}  // namespace engine
