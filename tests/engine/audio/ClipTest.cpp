// Synthesised clips: a registered voice is heard under its name, the same in every run and apart
// from other names on the same voice; a name without a voice gets a plain tone of its own; a
// clip is made once and again when its voice is replaced. The track voices are made with keeps
// its length, peak and quiet ends. And the registry of clips by name.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/SynthTrack.h"
#include "tests/engine/audio/AudioFixture.h"

namespace audio_tests {
namespace {

// Largest distance from zero in either channel, 0 for silence or an empty clip. Samples are
// widened first because 32768, the absolute value of -32768, does not fit in 16 bits.
int Peak(const engine::AudioClip& clip) {
    int peak = 0;
    for (const int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// A tone whose pitch is drawn from the clip's random source.
engine::AudioClip DrawnTone(std::string_view name, engine::SynthRandom& rng) {
    // The voice's only draw, so two clips made with it can differ only through the random source
    // they were given.
    const double f = rng.Between(300, 900);
    engine::SynthTrack t(0.2);
    t.Tone(0, 0.2, f, f, engine::SynthWave::Sine, 0.5, 4);
    return t.Finish(name, 0.5);
}

// The fixture's voices are registered while the program's globals are initialised, before the
// recorder is built, so its system already has them.
TEST_F(AudioTest, EveryRegisteredVoiceIsAClipOfItsNameWhenTheSystemStarts) {
    for (const char* name : {kBoom, kChime, kTick}) {
        SCOPED_TRACE(name);
        const engine::ClipRef clip = recorder.Audio().FindClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->origin, engine::AudioClip::Origin::Synthesised);
        // Synthesises the clip a second time and compares every sample, so a voice that varied
        // from one making to the next would fail here.
        EXPECT_EQ(clip->samples, engine::SoundSynth::Synthesise(name).samples);
        EXPECT_TRUE(engine::SoundSynth::Has(name));
    }
    const std::vector<std::string> names = engine::SoundSynth::Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_FALSE(engine::SoundSynth::Has("Unvoiced"));
    // Synthesise would still make a tone for this name; the lookup by name does not fall back to
    // that.
    EXPECT_EQ(recorder.Audio().FindClip("Unvoiced"), nullptr) << "only registered names are clips";
}

// Both names use the same voice function, so the name is the only thing that can make their
// samples differ.
TEST(SoundSynth, AVoiceDrawsFromASourceSeededByTheName) {
    engine::SoundSynth::Register("test/first", DrawnTone);
    engine::SoundSynth::Register("test/second", DrawnTone);
    const engine::AudioClip a = engine::SoundSynth::Synthesise("test/first");
    EXPECT_EQ(a.samples, engine::SoundSynth::Synthesise("test/first").samples);
    EXPECT_NE(a.samples, engine::SoundSynth::Synthesise("test/second").samples);
    EXPECT_EQ(a.name, "test/first");
}

TEST(SoundSynth, ANameWithoutAVoiceGetsAPlainToneOfItsOwn) {
    // Hashes of the names tried so far; insert reports false on a repeat, which would mean two
    // names share one sound.
    std::set<uint64_t> heard;
    for (const char* name : {"Unvoiced", "Unvoiced2", "another"}) {
        SCOPED_TRACE(name);
        const engine::AudioClip a = engine::SoundSynth::Synthesise(name);
        EXPECT_EQ(a.name, name);
        EXPECT_EQ(a.samples, engine::SoundSynth::Synthesise(name).samples);
        EXPECT_GE(a.Length(), 0.15);
        EXPECT_LE(a.Length(), 0.4);
        // Guards against a fallback that has the right length but is silent or barely audible.
        EXPECT_GT(Peak(a), 8000);
        EXPECT_TRUE(heard.insert(a.SampleHash()).second) << "sounds like another name";
    }
}

// Clips are compared by pointer here, since equal samples would not show whether a clip had been
// kept or made again.
TEST(SoundSynth, AClipIsMadeOnceAndAgainWhenItsVoiceIsReplaced) {
    testing_support::TestRig rig;
    engine::SoundSynth::Register("test/swap", DrawnTone);
    // Asks for the whole list on each call, so two calls giving the same pointer show that the
    // clip was kept in between. A name not found gives a null reference.
    const auto clipOf = [](std::string_view name) {
        for (const engine::ClipRef& clip : engine::SoundSynth::Clips())
            if (clip->name == name) return clip;
        return engine::ClipRef();
    };
    const engine::ClipRef first = clipOf("test/swap");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(clipOf("test/swap"), first) << "kept, not made again";
    engine::AudioSystem& before = engine::AudioSystem::Start(rig.World(), engine::AudioOutputKind::Recording);
    EXPECT_EQ(before.FindClip("test/swap"), first);

    engine::SoundSynth::Register("test/swap", [](std::string_view name, engine::SynthRandom&) {
        engine::SynthTrack t(0.1);
        t.Tone(0, 0.1, 200, 200, engine::SynthWave::Square, 0.5, 4);
        return t.Finish(name, 0.5);
    });
    EXPECT_EQ(before.FindClip("test/swap"), first) << "a started system keeps its clips";
    engine::AudioSystem& after = engine::AudioSystem::Start(rig.World(), engine::AudioOutputKind::Recording);
    const engine::ClipRef replaced = after.FindClip("test/swap");
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, first);
    // The new voice's track is 0.1 s and DrawnTone's is 0.2 s, so the length tells which of them
    // made this clip.
    EXPECT_EQ(replaced->Frames(), engine::AudioClip::kRate / 10);
}

TEST(SynthTrack, NotesKeepTheTracksLengthPeakAndQuietEnds) {
    // A fixed seed gives the same noise in every run, so the limits below are always checked
    // against the same samples.
    engine::SynthRandom rng(7);
    engine::SynthTrack t(0.5);
    t.Tone(0, 0.3, 440, 220, engine::SynthWave::Triangle, 0.6, 3);
    t.Noise(0.2, 0.3, 4000, 400, 0.5, 5, rng);
    t.Tone(0.45, 0.2, 880, 880, engine::SynthWave::Soft, 0.4, 8);  // runs past the end: cut there
    const engine::AudioClip clip = t.Finish("track", 0.5);
    // The last tone would run to 0.65 s, but the track's length is set when it is made and does
    // not grow to fit.
    EXPECT_EQ(clip.Frames(), engine::AudioClip::kRate / 2);
    // Finish scales the mix so that its loudest sample lands on the peak asked for: 0.5 * 32767 is
    // 16383.5, which rounds to 16384.
    EXPECT_EQ(Peak(clip), std::lround(0.5 * 32767));
    EXPECT_LT(std::abs(clip.samples.front()), 50);
    // The last tone is cut with 0.15 s still to run, so the quiet end cannot come from a note that
    // had finished; an abrupt cut would be heard as a click.
    EXPECT_LT(std::abs(clip.samples.back()), 50);
    // Samples are interleaved left and right, and a track puts the same value in both.
    for (size_t i = 0; i < clip.samples.size(); i += 2) ASSERT_EQ(clip.samples[i], clip.samples[i + 1]) << i;
    // Silence stays silent, whatever the peak asked for.
    EXPECT_EQ(Peak(engine::SynthTrack(0.1).Finish("quiet", 0.5)), 0);
    // MIDI note 69 is the A at 440 Hz, and twelve semitones up, note 81, doubles the frequency.
    EXPECT_DOUBLE_EQ(engine::MidiHz(69), 440.0);
    EXPECT_DOUBLE_EQ(engine::MidiHz(81), 880.0);
}

// Adding a clip under a name already there takes the old one's place, and adding null changes
// nothing, so four calls leave two clips.
TEST(AudioClips, FindsByExactNameAndReplacesOnAdd) {
    engine::AudioClips clips;
    clips.Add(MakeClip("Boom", 10));
    clips.Add(MakeClip("Chime", 10));
    // Has the same name but is a separate object, so the pointer returned by Find shows which of
    // the two was kept.
    const engine::ClipRef replacement = MakeClip("Boom", 20);
    clips.Add(replacement);
    clips.Add(nullptr);
    EXPECT_EQ(clips.Count(), 2u);
    EXPECT_EQ(clips.Find("Boom"), replacement);
    EXPECT_EQ(clips.Find("boom"), nullptr);
    EXPECT_EQ(clips.Names(), (std::vector<std::string>{"Boom", "Chime"}));
}

}  // namespace
}  // namespace audio_tests
