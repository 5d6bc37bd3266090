// The clips every game name plays when no sound file is given: each present, distinct, short,
// audible and the same in every run, made at once or on the worker threads; the music long and
// seamless.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "game/art/GameSounds.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/TestRig.h"

namespace {

// Every sound name the game plays.
const std::vector<std::string> kGameNames = {
    "Aha", "Beam", "BirdCelebrate", "BirdGoodMatch", "BirdJump", "BirdLose", "Bomb", "BubblePopFail",
    "BubblePopSuccess", "Button", "ChargeShot", "ChargeShotReady", "CoinDrop", "CoinDropLast", "CoinGet",
    "CoinsPopButton", "CollectRecipe", "ColorBomb", "DirectionalBlast", "Excellent", "FireCrackerBlast",
    "FireCrackerLaunch", "GUISwish2", "GameStartSound", "GoodMatch01", "GoodMatch02", "GoodMatch03", "HaveFun",
    "HorizontalBomb", "LBTakeSpot01", "LBTakeSpotLow", "LevelComplete", "NormalLose", "PowerActivate",
    "PowerDiactivate", "RainbowBubble", "ReachedGoal", "Shoot", "Star01", "Star02", "Star03", "StarCollect01",
    "StarCollect02", "StarCollect03", "StarProgressBar", "Sticky", "TapAndBlast", "TintBomb", "Whoosh1",
    "WinBirds", "Yeah",
};

// Of every clip's sample hash, in name order, as the game's voices make them. The two compilers
// round the voices' floating-point sums apart in the last bits, so each has its own figure.
#if defined(__clang__)
constexpr uint64_t kAllSamplesChecksum = 0x9f4bb5f960eff58cull;
#else
constexpr uint64_t kAllSamplesChecksum = 0x59e3f81c6dbad200ull;
#endif

int Peak(const engine::AudioClip& clip) {
    int peak = 0;
    for (const int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Sign changes a second on the left channel: a rough pitch for a tone.
double CrossingRate(const engine::AudioClip& clip) {
    int crossings = 0;
    for (size_t i = 2; i < clip.samples.size(); i += 2)
        if ((clip.samples[i - 2] < 0) != (clip.samples[i] < 0)) ++crossings;
    return crossings / clip.Length();
}

class GameSoundsTest : public ::testing::Test {
protected:
    testing_support::TestRig rig;
    testing_support::AudioRecorder recorder{rig.World()};
};

TEST_F(GameSoundsTest, EveryGameNameHasItsOwnShortAudibleClip) {
    std::map<uint64_t, std::string> byHash;
    for (const std::string& name : kGameNames) {
        SCOPED_TRACE(name);
        const engine::ClipRef clip = recorder.Audio().FindClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->origin, engine::AudioClip::Origin::Synthesised);
        EXPECT_GT(clip->Length(), 0.03);
        EXPECT_LT(clip->Length(), 1.5);
        EXPECT_GT(Peak(*clip), 8000);
        EXPECT_LT(Peak(*clip), 32767);  // never clipped
        const auto [at, fresh] = byHash.emplace(clip->SampleHash(), name);
        EXPECT_TRUE(fresh) << "sounds the same as " << at->second;
    }
}

TEST_F(GameSoundsTest, TheMusicLoopsSeamlesslyForSixteenSeconds) {
    const engine::ClipRef music = recorder.Audio().FindClip(Vorrendal::GameSounds::kMusicClip);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Frames(), 16 * engine::AudioClip::kRate);
    EXPECT_GT(Peak(*music), 8000);
    // Both ends at rest, so the wrap does not click.
    EXPECT_LT(std::abs(music->samples.front()), 300);
    EXPECT_LT(std::abs(music->samples.back()), 300);

    auto* source = rig.World().CreateObject("BackgroundMusic")->AddComponent<engine::AudioSource>();
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    rig.StepSeconds(40);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(recorder.Count(engine::AudioEvent::Kind::Loop), 2);
}

TEST(GameSounds, TheSameNameGivesTheSameSamples) {
    testing_support::TestRig rig;  // a new run of the game: its sounds are registered
    for (const std::string& name : {std::string("Bomb"), std::string("Star02"), std::string("NotAGameSound")}) {
        SCOPED_TRACE(name);
        const engine::AudioClip a = engine::SoundSynth::Synthesise(name);
        const engine::AudioClip b = engine::SoundSynth::Synthesise(name);
        EXPECT_FALSE(a.samples.empty());
        EXPECT_EQ(a.samples, b.samples);
    }
}

// Checksums of every name's samples as the game has always made them: made at start or on the
// worker threads, each sounds the same as before.
TEST(GameSounds, EveryClipMadeInTheBackgroundHasTheSamplesMadeAtOnce) {
    testing_support::TestRig rig;  // a new run: nothing made yet
    const std::vector<engine::ClipRef> clips = engine::SoundSynth::ClipsInBackground();
    engine::SoundSynth::AwaitClips();
    ASSERT_EQ(clips.size(), kGameNames.size() + 1);
    uint64_t all = 0;
    for (const engine::ClipRef& clip : clips) {
        SCOPED_TRACE(clip->name);
        ASSERT_TRUE(clip->IsReady());
        const uint64_t hash = clip->SampleHash();
        EXPECT_EQ(hash, engine::SoundSynth::Synthesise(clip->name).SampleHash());
        all = all * 1099511628211ull ^ hash;
    }
    EXPECT_EQ(all, kAllSamplesChecksum) << std::hex << all;
}

TEST(GameSounds, TheListHoldsEveryGameNameAndTheMusicEachWithItsVoice) {
    testing_support::TestRig rig;
    const std::set<std::string> listed(Vorrendal::GameSounds::Names().begin(), Vorrendal::GameSounds::Names().end());
    for (const std::string& name : kGameNames) EXPECT_TRUE(listed.count(name)) << name;
    EXPECT_TRUE(listed.count(Vorrendal::GameSounds::kMusicClip));
    EXPECT_EQ(listed.size(), Vorrendal::GameSounds::Names().size()) << "every name is listed once";
    EXPECT_EQ(listed.size(), kGameNames.size() + 1);
    for (const std::string& name : listed) EXPECT_TRUE(engine::SoundSynth::Has(name)) << name;
}

TEST(GameSounds, StarTonesRiseWithTheirNumber) {
    testing_support::TestRig rig;
    for (const std::string family : {"Star0", "StarCollect0"}) {
        SCOPED_TRACE(family);
        double previous = 0;
        for (int n = 1; n <= 3; ++n) {
            const double rate = CrossingRate(engine::SoundSynth::Synthesise(family + std::to_string(n)));
            EXPECT_GT(rate, previous * 1.1) << n;
            previous = rate;
        }
    }
}

TEST(GameSounds, TheButtonIsAClickShorterThanEveryOtherSound) {
    testing_support::TestRig rig;
    const double click = engine::SoundSynth::Synthesise("Button").Length();
    EXPECT_LT(click, 0.06);
    for (const std::string& name : kGameNames)
        if (name != "Button") {
            EXPECT_GT(engine::SoundSynth::Synthesise(name).Length(), click) << name;
        }
}

}  // namespace
