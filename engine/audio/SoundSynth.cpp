#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::SoundSynth {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kRate = AudioClip::kRate;

uint64_t NameHash(std::string_view name) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// splitmix64: the same sequence on every machine, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

enum class Wave { Sine, Soft, Square, Triangle };

double WaveAt(Wave wave, double phase) {
    const double x = kTwoPi * phase;
    switch (wave) {
    case Wave::Sine: return std::sin(x);
    case Wave::Soft: return 0.8 * std::sin(x) + 0.2 * std::sin(2 * x);
    // A few odd harmonics only: a hard square aliases into a buzz at these pitches.
    case Wave::Square: return 0.75 * (std::sin(x) + std::sin(3 * x) / 3 + std::sin(5 * x) / 5);
    case Wave::Triangle: return 0.81 * (std::sin(x) - std::sin(3 * x) / 9 + std::sin(5 * x) / 25);
    }
    return 0;
}

// A mono track that notes and noise are mixed into, then made into a stereo clip.
class Track {
public:
    explicit Track(double seconds) : s_(static_cast<size_t>(std::llround(seconds * kRate)), 0.0f) {}

    // A note gliding exponentially from f0 to f1 Hz: a short attack, an exponential decay
    // (`decay` per second) and a fade to silence at its end, so nothing clicks.
    void Tone(double start, double length, double f0, double f1, Wave wave, double amp, double decay) {
        size_t begin = 0, n = 0;
        if (!Span(start, length, begin, n)) return;
        const double glide = std::pow(f1 / f0, 1.0 / static_cast<double>(n));
        const double fall = std::exp(-decay / kRate);
        double f = f0, phase = 0, env = amp;
        for (size_t i = 0; i < n; ++i) {
            s_[begin + i] += static_cast<float>(env * Shape(i, n) * WaveAt(wave, phase));
            phase += f / kRate;
            phase -= std::floor(phase);
            f *= glide;
            env *= fall;
        }
    }

    // White noise through two one-pole low-passes whose cutoff glides from c0 to c1 Hz.
    void Noise(double start, double length, double c0, double c1, double amp, double decay, Rng& rng) {
        size_t begin = 0, n = 0;
        if (!Span(start, length, begin, n)) return;
        const double glide = std::pow(c1 / c0, 1.0 / static_cast<double>(n));
        const double fall = std::exp(-decay / kRate);
        double cutoff = c0, env = amp, y1 = 0, y2 = 0;
        for (size_t i = 0; i < n; ++i) {
            const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
            y1 += a * (rng.Between(-1.0, 1.0) - y1);
            y2 += a * (y1 - y2);
            s_[begin + i] += static_cast<float>(env * Shape(i, n) * y2 * 2.0);
            cutoff *= glide;
            env *= fall;
        }
    }

    // Scaled so its loudest sample sits at `peak` of full scale.
    AudioClip Finish(std::string_view name, double peak) const {
        float loudest = 0;
        for (const float v : s_) loudest = std::max(loudest, std::fabs(v));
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

private:
    bool Span(double start, double length, size_t& begin, size_t& n) const {
        begin = static_cast<size_t>(std::llround(start * kRate));
        if (begin >= s_.size() || length <= 0) return false;
        n = std::min(static_cast<size_t>(std::llround(length * kRate)), s_.size() - begin);
        return n > 0;
    }

    // 3 ms attack, 6 ms release (less for very short notes).
    static double Shape(size_t i, size_t n) {
        const double attack = std::min(0.003 * kRate, n / 4.0);
        const double release = std::min(0.006 * kRate, n / 4.0);
        double s = 1.0;
        if (static_cast<double>(i) < attack) s = static_cast<double>(i) / attack;
        const double left = static_cast<double>(n - i);
        if (left < release) s = std::min(s, left / release);
        return s;
    }

    std::vector<float> s_;
};

// The trailing number of a name ("Star02" -> 2), or 0.
int TrailingNumber(std::string_view name) {
    size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    int n = 0;
    for (size_t k = i; k < name.size() && n < 1000; ++k) n = n * 10 + (name[k] - '0');
    return n;
}

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }
bool Starts(std::string_view name, std::string_view part) { return name.substr(0, part.size()) == part; }
bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---- The families ----

AudioClip Click(std::string_view name, Rng& rng) {
    Track t(0.045);
    t.Noise(0, 0.004, 7000, 3000, 0.8, 300, rng);
    t.Tone(0, 0.045, rng.Between(2100, 2400), 1700, Wave::Sine, 0.7, 90);
    return t.Finish(name, 0.6);
}

AudioClip CoinBlip(std::string_view name, Rng& rng) {
    const double base = rng.Between(1250, 1650);
    const double ring = rng.Between(0.18, 0.3);
    Track t(0.07 + ring);
    t.Tone(0, 0.075, base, base, Wave::Square, 0.45, 8);
    t.Tone(0.07, ring, base * 1.335, base * 1.335, Wave::Square, 0.45, 9);
    return t.Finish(name, 0.55);
}

AudioClip NoiseBurst(std::string_view name, Rng& rng) {
    const double length = rng.Between(0.4, 0.75);
    Track t(length);
    t.Noise(0, length, rng.Between(5000, 9000), rng.Between(200, 500), 1.0, rng.Between(5, 8), rng);
    t.Tone(0, length * 0.8, rng.Between(90, 130), rng.Between(35, 50), Wave::Sine, 0.9, 6);
    return t.Finish(name, 0.7);
}

// A major third up for each number after the first; the slight detune never reorders them.
double RisingPitch(double first, int number, Rng& rng) {
    return first * std::pow(2.0, std::max(0, number - 1) * 4.0 / 12.0) * rng.Between(1.0, 1.005);
}

// A bell whose pitch rises with the number: Star01 < Star02 < Star03.
AudioClip StarTone(std::string_view name, int number, Rng& rng) {
    const double f = RisingPitch(784.0, number, rng);
    Track t(0.7);
    t.Tone(0, 0.7, f, f, Wave::Sine, 0.6, 5);
    t.Tone(0, 0.7, f * 2, f * 2, Wave::Sine, 0.25, 7);
    t.Tone(0, 0.5, f * 2.76, f * 2.76, Wave::Sine, 0.15, 10);
    return t.Finish(name, 0.6);
}

// Two quick bright notes, rising with the number as the star tones do.
AudioClip Sparkle(std::string_view name, int number, Rng& rng) {
    const double f = RisingPitch(1319.0, number, rng);
    Track t(0.37);
    t.Tone(0, 0.09, f, f, Wave::Soft, 0.5, 20);
    t.Tone(0.07, 0.3, f * 1.5, f * 1.5, Wave::Sine, 0.5, 10);
    return t.Finish(name, 0.55);
}

AudioClip Sweep(std::string_view name, bool rising, Rng& rng) {
    const double length = rising ? rng.Between(0.35, 0.6) : rng.Between(0.18, 0.4);
    Track t(length);
    if (rising) {
        const double f0 = rng.Between(300, 500);
        t.Tone(0, length, f0, f0 * rng.Between(2.5, 4), Wave::Soft, 0.6, 1.5);
    } else {
        const double f0 = rng.Between(900, 1300);
        t.Tone(0, length, f0, f0 / rng.Between(2.5, 4), Wave::Square, 0.5, 4);
    }
    return t.Finish(name, 0.55);
}

AudioClip Whoosh(std::string_view name, Rng& rng) {
    const double length = rng.Between(0.3, 0.5);
    Track t(length);
    t.Noise(0, length, rng.Between(300, 600), rng.Between(2500, 5000), 1.0, 2, rng);
    return t.Finish(name, 0.5);
}

AudioClip Pop(std::string_view name, Rng& rng) {
    const double length = rng.Between(0.08, 0.14);
    const double f0 = rng.Between(700, 1100);
    Track t(length);
    t.Tone(0, length, f0, f0 / 3, Wave::Sine, 0.9, 25);
    return t.Finish(name, 0.6);
}

AudioClip Buzz(std::string_view name, Rng& rng) {
    const double f0 = rng.Between(170, 200);
    Track t(0.3);
    t.Tone(0, 0.3, f0, f0 * 0.78, Wave::Square, 0.6, 6);
    return t.Finish(name, 0.5);
}

AudioClip Chirps(std::string_view name, bool falling, Rng& rng) {
    const int count = 2 + rng.Below(3);
    Track t(count * 0.09 + 0.02);
    for (int i = 0; i < count; ++i) {
        const double f0 = rng.Between(2500, 3500);
        t.Tone(i * 0.09, 0.06, f0, falling ? f0 * 0.6 : f0 * 1.4, Wave::Sine, 0.6, 10);
    }
    return t.Finish(name, 0.5);
}

// A few notes of a pentatonic scale, stepping up: the spoken cheers and the chimes.
AudioClip Jingle(std::string_view name, int notes, double ring, Rng& rng) {
    static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    // The fraction keeps two names that draw the same notes apart.
    const double root = 72 + rng.Below(5) + rng.Between(-0.2, 0.2);
    constexpr double kStep = 0.1;
    Track t(kStep * (notes - 1) + ring);
    int degree = rng.Below(2);
    for (int i = 0; i < notes; ++i) {
        const double f = Midi(root + kScale[std::min(degree, 9)]);
        const bool last = i == notes - 1;
        t.Tone(i * kStep, last ? ring : kStep + 0.02, f, f, Wave::Soft, 0.5, last ? 4 : 7);
        degree += 1 + rng.Below(2);
    }
    return t.Finish(name, 0.55);
}

// A rising major arpeggio held on its top note: start, win and level complete.
AudioClip Fanfare(std::string_view name, Rng& rng) {
    static constexpr int kChord[] = {0, 4, 7, 12, 16};
    const double root = 67 + rng.Below(6) + rng.Between(-0.2, 0.2);
    Track t(0.12 * 4 + 0.45);
    for (int i = 0; i < 5; ++i) {
        const double f = Midi(root + kChord[i]);
        const double length = i == 4 ? 0.45 : 0.14;
        t.Tone(i * 0.12, length, f, f, Wave::Square, 0.4, 4);
        t.Tone(i * 0.12, length, f * 2, f * 2, Wave::Sine, 0.15, 6);
    }
    return t.Finish(name, 0.55);
}

AudioClip Lose(std::string_view name, Rng& rng) {
    static constexpr int kFall[] = {7, 6, 5, 0};
    const double root = 62 + rng.Below(4) + rng.Between(-0.2, 0.2);
    Track t(0.2 * 3 + 0.5);
    for (int i = 0; i < 4; ++i) {
        const double f = Midi(root + kFall[i]);
        t.Tone(i * 0.2, i == 3 ? 0.5 : 0.21, f, i == 3 ? f * 0.97 : f, Wave::Triangle, 0.6, 3);
    }
    return t.Finish(name, 0.55);
}

AudioClip PlainTone(std::string_view name, Rng& rng) {
    const double length = rng.Between(0.15, 0.4);
    const double f = rng.Between(300, 1200);
    Track t(length);
    t.Tone(0, length, f, f, Wave::Soft, 0.6, 8);
    return t.Finish(name, 0.5);
}

// 8 bars at 120 beats a minute, 16 s exactly; every note ends inside its slot, so the loop is
// seamless. A bass note on each beat and an arpeggio of the chord in eighths.
AudioClip Music(std::string_view name) {
    struct Chord {
        int root;
        bool minor;
    };
    static constexpr Chord kBars[] = {{48, false}, {45, true}, {41, false}, {43, false},
                                      {48, false}, {45, true}, {50, true},  {43, false}};
    static constexpr int kPattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
    constexpr double kBeat = 0.5;
    Track t(16.0);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord chord = kBars[bar];
        const int tones[] = {0, chord.minor ? 3 : 4, 7, 12};
        for (int beat = 0; beat < 4; ++beat) {
            const double at = (bar * 4 + beat) * kBeat;
            const double f = Midi(chord.root - (beat % 2 ? 0 : 12) + 12);
            t.Tone(at, kBeat, f, f, Wave::Triangle, 0.5, 3);
        }
        for (int step = 0; step < 8; ++step) {
            const double at = bar * 4 * kBeat + step * kBeat / 2;
            const double f = Midi(chord.root + 24 + tones[kPattern[step]]);
            t.Tone(at, kBeat / 2, f, f, Wave::Soft, 0.3, 6);
        }
    }
    return t.Finish(name, 0.45);
}

}  // namespace

const std::vector<std::string>& BuiltInNames() {
    static const std::vector<std::string> names = {
        "Aha", "Beam", "BirdCelebrate", "BirdGoodMatch", "BirdJump", "BirdLose", "Bomb", "BubblePopFail",
        "BubblePopSuccess", "Button", "ChargeShot", "ChargeShotReady", "CoinDrop", "CoinDropLast", "CoinGet",
        "CoinsPopButton", "CollectRecipe", "ColorBomb", "DirectionalBlast", "Excellent", "FireCrackerBlast",
        "FireCrackerLaunch", "GUISwish2", "GameStartSound", "GoodMatch01", "GoodMatch02", "GoodMatch03",
        "HaveFun", "HorizontalBomb", "LBTakeSpot01", "LBTakeSpotLow", "LevelComplete", "NormalLose",
        "PowerActivate", "PowerDiactivate", "RainbowBubble", "ReachedGoal", "Shoot", "Star01", "Star02",
        "Star03", "StarCollect01", "StarCollect02", "StarCollect03", "StarProgressBar", "Sticky", "TapAndBlast",
        "TintBomb", "Whoosh1", "WinBirds", "Yeah", kMusicClip,
    };
    return names;
}

AudioClip Synthesise(std::string_view name) {
    Rng rng(NameHash(name));
    const bool builtIn = std::find(BuiltInNames().begin(), BuiltInNames().end(), name) != BuiltInNames().end();
    if (!builtIn) return PlainTone(name, rng);

    if (name == kMusicClip) return Music(name);
    if (name == "Button") return Click(name, rng);
    if (Starts(name, "Coin")) return CoinBlip(name, rng);
    if (Has(name, "Bomb") || Has(name, "Blast")) return NoiseBurst(name, rng);
    if (Starts(name, "StarCollect")) return Sparkle(name, TrailingNumber(name), rng);
    if (name == "StarProgressBar") return Sweep(name, true, rng);
    if (Starts(name, "Star")) return StarTone(name, TrailingNumber(name), rng);
    if (Starts(name, "Bird")) return Chirps(name, name == "BirdLose", rng);
    if (Has(name, "Whoosh") || Has(name, "Swish") || Has(name, "Launch")) return Whoosh(name, rng);
    if (OneOf(name, {"Aha", "Excellent", "HaveFun", "Yeah"}) || Starts(name, "GoodMatch"))
        return Jingle(name, 3 + rng.Below(2), 0.3, rng);
    if (OneOf(name, {"LevelComplete", "WinBirds", "GameStartSound"})) return Fanfare(name, rng);
    if (name == "NormalLose") return Lose(name, rng);
    if (Has(name, "Fail")) return Buzz(name, rng);
    if (Has(name, "Pop") || name == "Sticky") return Pop(name, rng);
    if (OneOf(name, {"ChargeShot", "PowerActivate", "Beam"})) return Sweep(name, true, rng);
    if (OneOf(name, {"PowerDiactivate", "Shoot"})) return Sweep(name, false, rng);
    // The rest are rewards and notices: a short chime.
    return Jingle(name, 2 + rng.Below(2), 0.45, rng);
}

}  // namespace engine::SoundSynth
