/*
 * Builds clips from tones and noise and binds each to a name. Apart from the music, a voice draws
 * some of its settings from the random source it is handed, lays its notes on a track and finishes
 * the track into a clip. Families that need an extra setting sit behind small wrappers, so that
 * all fit the one function signature the table stores. Names and Register both walk that table, so
 * the list and the registered voices cannot drift apart.
 */
#include "game/art/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/SynthRandom.h"
#include "engine/audio/SynthTrack.h"

namespace Vorrendal::GameSounds {

namespace {

using engine::AudioClip;
using engine::MidiHz;
using engine::SynthRandom;
using engine::SynthTrack;
using engine::SynthWave;

// The trailing number of a name ("Star02" -> 2), or 0.
int TrailingNumber(std::string_view name) {
    // Walks back over the digits at the end; i > 0 is tested first, so an empty or all-digit name
    // never reads before its start. Without trailing digits i stays at the size and the result is
    // 0.
    size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    int n = 0;
    // The bound on n keeps a long run of digits from overflowing: "12345" stops at 1234, and no
    // result exceeds 9999.
    for (size_t k = i; k < name.size() && n < 1000; ++k) n = n * 10 + (name[k] - '0');
    return n;
}

// A 4 ms tick of noise gives the attack, over a short tone that drops to 1700 Hz.
AudioClip Click(std::string_view name, SynthRandom& rng) {
    SynthTrack t(0.045);
    t.Noise(0, 0.004, 7000, 3000, 0.8, 300, rng);
    t.Tone(0, 0.045, rng.Between(2100, 2400), 1700, SynthWave::Sine, 0.7, 90);
    return t.Finish(name, 0.6);
}

// Two notes, the second about a fourth higher. It starts at 0.07 s, 5 ms before the first ends, so
// there is no gap between them, and the track is just long enough for it to ring out.
AudioClip CoinBlip(std::string_view name, SynthRandom& rng) {
    const double base = rng.Between(1250, 1650);
    const double ring = rng.Between(0.18, 0.3);
    SynthTrack t(0.07 + ring);
    t.Tone(0, 0.075, base, base, SynthWave::Square, 0.45, 8);
    t.Tone(0.07, ring, base * 1.335, base * 1.335, SynthWave::Square, 0.45, 9);
    return t.Finish(name, 0.55);
}

// Noise that sweeps from bright to dull, over a deep falling tone that ends at 80% of the length.
AudioClip NoiseBurst(std::string_view name, SynthRandom& rng) {
    const double length = rng.Between(0.4, 0.75);
    SynthTrack t(length);
    t.Noise(0, length, rng.Between(5000, 9000), rng.Between(200, 500), 1.0, rng.Between(5, 8), rng);
    t.Tone(0, length * 0.8, rng.Between(90, 130), rng.Between(35, 50), SynthWave::Sine, 0.9, 6);
    return t.Finish(name, 0.7);
}

// A major third up for each number after the first; the slight detune never reorders them.
double RisingPitch(double first, int number, SynthRandom& rng) {
    // Four semitones a step: from 784 Hz, numbers 1, 2 and 3 give about 784, 988 and 1245 Hz
    // before the detune. The detune adds at most 0.5% against a step of 26%. Number 0, a name
    // without digits, sounds like 1.
    return first * std::pow(2.0, std::max(0, number - 1) * 4.0 / 12.0) * rng.Between(1.0, 1.005);
}

// A bell whose pitch rises with the number: Star01 < Star02 < Star03.
AudioClip StarTone(std::string_view name, int number, SynthRandom& rng) {
    const double f = RisingPitch(784.0, number, rng);
    SynthTrack t(0.7);
    t.Tone(0, 0.7, f, f, SynthWave::Sine, 0.6, 5);
    t.Tone(0, 0.7, f * 2, f * 2, SynthWave::Sine, 0.25, 7);
    // This partial is no whole multiple of f, which makes the ring metallic; it is also the
    // quietest and the shortest of the three.
    t.Tone(0, 0.5, f * 2.76, f * 2.76, SynthWave::Sine, 0.15, 10);
    return t.Finish(name, 0.6);
}

// Two quick bright notes, rising with the number as the star tones do.
AudioClip Sparkle(std::string_view name, int number, SynthRandom& rng) {
    const double f = RisingPitch(1319.0, number, rng);
    SynthTrack t(0.37);
    t.Tone(0, 0.09, f, f, SynthWave::Soft, 0.5, 20);
    // A fifth above the first note, starting before that one ends; 0.07 + 0.3 fills the track's
    // 0.37 s, so a longer ring needs a longer track.
    t.Tone(0.07, 0.3, f * 1.5, f * 1.5, SynthWave::Sine, 0.5, 10);
    return t.Finish(name, 0.55);
}

// Both directions move by a factor of 2.5 to 4, which is 1.3 to 2 octaves; the falling one is
// mostly shorter and uses the harsher square wave.
AudioClip Sweep(std::string_view name, bool rising, SynthRandom& rng) {
    const double length = rising ? rng.Between(0.35, 0.6) : rng.Between(0.18, 0.4);
    SynthTrack t(length);
    if (rising) {
        const double f0 = rng.Between(300, 500);
        t.Tone(0, length, f0, f0 * rng.Between(2.5, 4), SynthWave::Soft, 0.6, 1.5);
    } else {
        const double f0 = rng.Between(900, 1300);
        t.Tone(0, length, f0, f0 / rng.Between(2.5, 4), SynthWave::Square, 0.5, 4);
    }
    return t.Finish(name, 0.55);
}

AudioClip Whoosh(std::string_view name, SynthRandom& rng) {
    const double length = rng.Between(0.3, 0.5);
    SynthTrack t(length);
    t.Noise(0, length, rng.Between(300, 600), rng.Between(2500, 5000), 1.0, 2, rng);
    return t.Finish(name, 0.5);
}

// The pitch falls to a third of its start within 80 to 140 ms, so it is heard as a pop and not as
// a note.
AudioClip Pop(std::string_view name, SynthRandom& rng) {
    const double length = rng.Between(0.08, 0.14);
    const double f0 = rng.Between(700, 1100);
    SynthTrack t(length);
    t.Tone(0, length, f0, f0 / 3, SynthWave::Sine, 0.9, 25);
    return t.Finish(name, 0.6);
}

AudioClip Buzz(std::string_view name, SynthRandom& rng) {
    const double f0 = rng.Between(170, 200);
    SynthTrack t(0.3);
    t.Tone(0, 0.3, f0, f0 * 0.78, SynthWave::Square, 0.6, 6);
    return t.Finish(name, 0.5);
}

// Two to four chirps, one every 0.09 s and each 0.06 s long, so 0.03 s of silence separates them.
// Falling ones end at 0.6 of their starting pitch, the others at 1.4 times it.
AudioClip Chirps(std::string_view name, bool falling, SynthRandom& rng) {
    const int count = 2 + rng.Below(3);
    SynthTrack t(count * 0.09 + 0.02);
    for (int i = 0; i < count; ++i) {
        const double f0 = rng.Between(2500, 3500);
        t.Tone(i * 0.09, 0.06, f0, falling ? f0 * 0.6 : f0 * 1.4, SynthWave::Sine, 0.6, 10);
    }
    return t.Finish(name, 0.5);
}

// A few notes of a pentatonic scale, stepping up: the spoken cheers and the chimes.
AudioClip Jingle(std::string_view name, int notes, double ring, SynthRandom& rng) {
    static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    // The fraction keeps two names that draw the same notes apart.
    const double root = 72 + rng.Below(5) + rng.Between(-0.2, 0.2);
    constexpr double kStep = 0.1;
    // The last note starts after notes - 1 steps and rings for ring seconds: four notes with a
    // ring of 0.3 take 0.6 s.
    SynthTrack t(kStep * (notes - 1) + ring);
    int degree = rng.Below(2);
    for (int i = 0; i < notes; ++i) {
        // The clamp guards the end of the scale. Up to five notes stay inside it (1 + 4 * 2 = 9);
        // from six on, the top note may repeat.
        const double f = MidiHz(root + kScale[std::min(degree, 9)]);
        const bool last = i == notes - 1;
        t.Tone(i * kStep, last ? ring : kStep + 0.02, f, f, SynthWave::Soft, 0.5, last ? 4 : 7);
        // One or two scale steps up: starting at degree 1 and moving by 2, then 1, plays 2, 7 and
        // 9 semitones above the root.
        degree += 1 + rng.Below(2);
    }
    return t.Finish(name, 0.55);
}

// A rising major arpeggio held on its top note: start, win and level complete.
AudioClip Fanfare(std::string_view name, SynthRandom& rng) {
    static constexpr int kChord[] = {0, 4, 7, 12, 16};
    const double root = 67 + rng.Below(6) + rng.Between(-0.2, 0.2);
    SynthTrack t(0.12 * 4 + 0.45);
    for (int i = 0; i < 5; ++i) {
        const double f = MidiHz(root + kChord[i]);
        const double length = i == 4 ? 0.45 : 0.14;
        t.Tone(i * 0.12, length, f, f, SynthWave::Square, 0.4, 4);
        // The same note an octave up, softer, to brighten the square wave.
        t.Tone(i * 0.12, length, f * 2, f * 2, SynthWave::Sine, 0.15, 6);
    }
    return t.Finish(name, 0.55);
}

// Steps down by semitones from the fifth, then drops to the root, which is held for 0.5 s while
// its pitch sags by 3%.
AudioClip Lose(std::string_view name, SynthRandom& rng) {
    static constexpr int kFall[] = {7, 6, 5, 0};
    const double root = 62 + rng.Below(4) + rng.Between(-0.2, 0.2);
    SynthTrack t(0.2 * 3 + 0.5);
    for (int i = 0; i < 4; ++i) {
        const double f = MidiHz(root + kFall[i]);
        t.Tone(i * 0.2, i == 3 ? 0.5 : 0.21, f, i == 3 ? f * 0.97 : f, SynthWave::Triangle, 0.6, 3);
    }
    return t.Finish(name, 0.55);
}

// 8 bars at 120 beats a minute, 16 s exactly; every note ends inside its slot, so the loop is
// seamless. A bass note on each beat and an arpeggio of the chord in eighths.
AudioClip Music(std::string_view name) {
    struct Chord {
        int root;
        bool minor;
    };
    // Roots are MIDI note numbers: C, A minor, F, G, then C, A minor, D minor, G. Ending on G
    // leads back to the C at the loop's start.
    static constexpr Chord kBars[] = {{48, false}, {45, true}, {41, false}, {43, false},
                                      {48, false}, {45, true}, {50, true},  {43, false}};
    static constexpr int kPattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
    constexpr double kBeat = 0.5;
    SynthTrack t(16.0);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord chord = kBars[bar];
        // Semitones above the root: root, third, fifth and octave. Only the third differs between
        // minor and major.
        const int tones[] = {0, chord.minor ? 3 : 4, 7, 12};
        for (int beat = 0; beat < 4; ++beat) {
            const double at = (bar * 4 + beat) * kBeat;
            // Even beats play the root itself and odd beats the octave above: 48, 60, 48, 60 in
            // the first bar.
            const double f = MidiHz(chord.root - (beat % 2 ? 0 : 12) + 12);
            t.Tone(at, kBeat, f, f, SynthWave::Triangle, 0.5, 3);
        }
        for (int step = 0; step < 8; ++step) {
            const double at = bar * 4 * kBeat + step * kBeat / 2;
            // Two octaves above the root, so it stays clear of the bass: the first bar plays 72,
            // 76, 79, 84, 79, 76, 79, 76.
            const double f = MidiHz(chord.root + 24 + tones[kPattern[step]]);
            t.Tone(at, kBeat / 2, f, f, SynthWave::Soft, 0.3, 6);
        }
    }
    return t.Finish(name, 0.45);
}

// ---- The families with their settings, as voices ----

AudioClip Bell(std::string_view name, SynthRandom& rng) { return StarTone(name, TrailingNumber(name), rng); }
AudioClip Twinkle(std::string_view name, SynthRandom& rng) { return Sparkle(name, TrailingNumber(name), rng); }
AudioClip Rise(std::string_view name, SynthRandom& rng) { return Sweep(name, true, rng); }
AudioClip Fall(std::string_view name, SynthRandom& rng) { return Sweep(name, false, rng); }
AudioClip Chirrup(std::string_view name, SynthRandom& rng) { return Chirps(name, false, rng); }
AudioClip SadChirps(std::string_view name, SynthRandom& rng) { return Chirps(name, true, rng); }
// The spoken cheers: three or four notes. The rest are rewards and notices: a short chime.
AudioClip Cheer(std::string_view name, SynthRandom& rng) { return Jingle(name, 3 + rng.Below(2), 0.3, rng); }
AudioClip Chime(std::string_view name, SynthRandom& rng) { return Jingle(name, 2 + rng.Below(2), 0.45, rng); }
// Ignores the random source, so the music has the same notes every time.
AudioClip Loop(std::string_view name, SynthRandom&) { return Music(name); }

// The voice is a plain function pointer, so a family with more parameters needs a wrapper above to
// fix them.
struct Sound {
    const char* name;
    AudioClip (*voice)(std::string_view, SynthRandom&);
};

// A new sound is a new row here.
constexpr Sound kSounds[] = {
    {"Aha", Cheer},
    {"Beam", Rise},
    {"BirdCelebrate", Chirrup},
    {"BirdGoodMatch", Chirrup},
    {"BirdJump", Chirrup},
    {"BirdLose", SadChirps},
    {"Bomb", NoiseBurst},
    {"BubblePopFail", Buzz},
    {"BubblePopSuccess", Pop},
    {"Button", Click},
    {"ChargeShot", Rise},
    {"ChargeShotReady", Chime},
    {"CoinDrop", CoinBlip},
    {"CoinDropLast", CoinBlip},
    {"CoinGet", CoinBlip},
    {"CoinsPopButton", CoinBlip},
    {"CollectRecipe", Chime},
    {"ColorBomb", NoiseBurst},
    {"DirectionalBlast", NoiseBurst},
    {"Excellent", Cheer},
    {"FireCrackerBlast", NoiseBurst},
    {"FireCrackerLaunch", Whoosh},
    {"GUISwish2", Whoosh},
    {"GameStartSound", Fanfare},
    {"GoodMatch01", Cheer},
    {"GoodMatch02", Cheer},
    {"GoodMatch03", Cheer},
    {"HaveFun", Cheer},
    {"HorizontalBomb", NoiseBurst},
    {"LBTakeSpot01", Chime},
    {"LBTakeSpotLow", Chime},
    {"LevelComplete", Fanfare},
    {"NormalLose", Lose},
    {"PowerActivate", Rise},
    {"PowerDiactivate", Fall},
    {"RainbowBubble", Chime},
    {"ReachedGoal", Chime},
    {"Shoot", Fall},
    {"Star01", Bell},
    {"Star02", Bell},
    {"Star03", Bell},
    {"StarCollect01", Twinkle},
    {"StarCollect02", Twinkle},
    {"StarCollect03", Twinkle},
    {"StarProgressBar", Rise},
    {"Sticky", Pop},
    {"TapAndBlast", NoiseBurst},
    {"TintBomb", NoiseBurst},
    {"Whoosh1", Whoosh},
    {"WinBirds", Fanfare},
    {"Yeah", Cheer},
    {kMusicClip, Loop},
};

}  // namespace

// Built from the table on the first call and kept in a static, so the returned reference stays
// valid for callers to hold.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Sound& sound : kSounds) out.emplace_back(sound.name);
        return out;
    }();
    return names;
}

void Register() {
    for (const Sound& sound : kSounds) engine::SoundSynth::Register(sound.name, sound.voice);
}

}  // namespace Vorrendal::GameSounds
