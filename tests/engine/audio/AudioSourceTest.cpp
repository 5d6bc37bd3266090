// Playing sources on the recording sink: when a clip starts, ends, wraps and how loud it is, as
// the frame loop moves it on.

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "tests/engine/audio/AudioFixture.h"

namespace audio_tests {
namespace {

using Kind = engine::AudioEvent::Kind;

// Both sources share one clip object, yet each must get a voice of its own. Steps are 1/60 s, so
// 1.5 s is 90 frames and both ends are due at started + 90.
TEST_F(AudioTest, TwoPlaysOfOneClipInAFrameAreBothHeardAndEndTogether) {
    const engine::ClipRef clip = MakeClipSeconds("OneAndAHalf", 1.5);
    engine::AudioSource* a = Speaker("a", clip);
    engine::AudioSource* b = Speaker("b", clip);
    InNextFrame([&] {
        a->Play();
        b->Play();
    });
    // InNextFrame has already stepped, so this is the number of the frame whose Update made the
    // plays.
    const uint64_t started = rig.Frame();

    const auto plays = recorder.Events(Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NE(plays[0].source, plays[1].source);
    EXPECT_EQ(plays[0].sourceName, "a");
    EXPECT_EQ(plays[1].sourceName, "b");
    for (const auto& e : plays) {
        EXPECT_EQ(e.clip, "OneAndAHalf");
        EXPECT_EQ(e.frame, started);
        EXPECT_FLOAT_EQ(e.gain, 1.0f);
    }
    EXPECT_EQ(recorder.Audio().PlayingCount(), 2);

    // 89 frames are about 1.483 s, just short of the clip's length, so neither source may have
    // ended yet.
    rig.Step(89);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(recorder.Count(Kind::End), 0);
    rig.Step();  // 1.5 s after the start
    const auto ends = recorder.Events(Kind::End);
    ASSERT_EQ(ends.size(), 2u);
    for (const auto& e : ends) {
        EXPECT_EQ(e.frame, started + 90);
        // Both plays fell in the same frame, so the first one's time serves as the start for both
        // ends.
        EXPECT_NEAR(e.time - plays[0].time, 1.5, 1e-6);
    }
    EXPECT_FALSE(a->IsPlaying());
    // A source that has run out goes back to zero and does not stay at the clip's length.
    EXPECT_EQ(a->Time(), 0.0);
    EXPECT_EQ(recorder.Audio().PlayingCount(), 0);
}

// The second Play comes 30 frames in and puts the clock back to zero, so the end falls 60 frames
// after it (59 steps, then one more). Had the first start still counted, the clip would have ended
// 30 frames after the second Play.
TEST_F(AudioTest, PlayingAgainRestartsTheSameVoice) {
    engine::AudioSource* a = Speaker("a", MakeClipSeconds("Second", 1.0));
    a->Play();
    rig.Step(30);
    EXPECT_NEAR(a->Time(), 0.5, 1e-4);
    a->Play();
    EXPECT_EQ(a->Time(), 0.0);
    EXPECT_EQ(recorder.Audio().PlayingCount(), 1);
    rig.Step(59);
    EXPECT_TRUE(a->IsPlaying());
    rig.Step();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(recorder.Count(Kind::Play), 2);
    // The run cut off by the restart logs no End; only the one that reached the clip's length
    // does.
    EXPECT_EQ(recorder.Count(Kind::End), 1);
}

// At 44100 clip frames per second and 60 steps per second, one step covers 735 clip frames, so
// endsAfter is frames / 735 rounded up.
struct EndCase {
    const char* what;
    int64_t frames;  // of the clip
    int endsAfter;   // frames after the one it started in
};

// The clock moves in whole steps, so an end is seen only on a step. With 736 clip frames, the
// first step covers 735 and leaves one over, so the end waits for the second step; with 735 the
// first step is enough.
TEST_F(AudioTest, AClipEndsOnTheFirstFrameAtOrPastItsLength) {
    const EndCase cases[] = {
        {"one and a half seconds", 66150, 90},
        {"a quarter second", 11025, 15},
        {"shorter than a frame", 100, 1},
        {"exactly one frame", 735, 1},
        {"one sample over a frame", 736, 2},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rig and recorder are shared by all the cases, so without this the Ends of earlier
        // cases would be counted too.
        recorder.Clear();
        engine::AudioSource* s = Speaker(c.what, MakeClip(c.what, c.frames));
        s->Play();
        const uint64_t started = rig.Frame();
        // The limit is well above the longest case, 90 steps. A clip that never ended would leave
        // the loop at 200 and fail the count of Ends below.
        rig.StepUntil([&] { return !s->IsPlaying(); }, 200);
        const auto ends = recorder.Events(Kind::End);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].frame - started, static_cast<uint64_t>(c.endsAfter));
    }
}

// Mute brings the gain to zero but leaves the source's own volume and its clock alone, so both
// sources must agree on the time throughout and end in the same frame.
TEST_F(AudioTest, AMutedSourceKeepsPlayingInSilenceOnTheSameClock) {
    const engine::ClipRef clip = MakeClipSeconds("Clock", 1.0);
    engine::AudioSource* heard = Speaker("heard", clip);
    engine::AudioSource* muted = Speaker("muted", clip);
    muted->SetMute(true);
    InNextFrame([&] {
        heard->Play();
        muted->Play();
    });
    const auto plays = recorder.Events(Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    // Events come in the order of the calls, so index 1 is the muted source.
    EXPECT_TRUE(plays[1].mute);
    EXPECT_EQ(plays[1].gain, 0.0f);
    EXPECT_FLOAT_EQ(plays[1].volume, 1.0f);

    rig.Step(30);
    EXPECT_TRUE(muted->IsPlaying());
    EXPECT_DOUBLE_EQ(muted->Time(), heard->Time());
    EXPECT_NEAR(muted->Time(), 0.5, 1e-4);

    // Unmuting mid-clip is heard at once, from where the clip has got to.
    muted->SetMute(false);
    const auto changes = recorder.Events(Kind::Change);
    // Muting before Play left no Change event, so the single one here comes from the unmuting.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0].gain, 1.0f);
    EXPECT_NEAR(muted->Time(), 0.5, 1e-4);

    rig.Step(30);
    const auto ends = recorder.Events(Kind::End);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].frame, ends[1].frame);
}

// Keeps the frame the music started in, so that tests can give wraps and ends as offsets from it:
// half a second is 30 frames.
class LoopTest : public AudioTest {
protected:
    // Half a second of music, looping from this frame on.
    engine::AudioSource* PlayLooping() {
        engine::AudioSource* music = Speaker("music", MakeClipSeconds("Half", 0.5));
        music->SetLoop(true);
        music->Play();
        started = rig.Frame();
        return music;
    }
    uint64_t started = 0;
};

// 75 frames are 1.25 s: wraps at 30 and 60, then 15 frames, or 0.25 s, into the third pass. A wrap
// logs Loop and no End.
TEST_F(LoopTest, ALoopingSourceWrapsAtItsLengthUntilStopped) {
    engine::AudioSource* music = PlayLooping();
    rig.Step(75);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->Time(), 0.25, 1e-4);
    const auto loops = recorder.Events(Kind::Loop);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].frame, started + 30);
    EXPECT_EQ(loops[1].frame, started + 60);
    EXPECT_EQ(recorder.Count(Kind::End), 0);

    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Time(), 0.0);
    EXPECT_EQ(recorder.Count(Kind::Stop), 1);
    // Long enough for two more wraps had the stopped source stayed on the clock.
    rig.Step(60);
    EXPECT_EQ(recorder.Count(Kind::Loop), 2);
}

// At frame 40 the music has wrapped once and is 10 frames into its second pass. Switching the loop
// off lets that pass finish, so the end comes at 60; the 30 further steps reach frame 70, safely
// beyond it.
TEST_F(LoopTest, LoopSwitchedOffMidPlayEndsAtTheNextClipEnd) {
    engine::AudioSource* music = PlayLooping();
    rig.Step(40);
    music->SetLoop(false);
    rig.Step(30);
    const auto ends = recorder.Events(Kind::End);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].frame, started + 60);
    EXPECT_EQ(recorder.Count(Kind::Loop), 1);
}

// Each step covers 735 clip frames, more than seven lengths of this clip, but logs a single Loop.
// Taking off just one length per wrap would leave the position at 635, past the clip's end, which
// the last check would catch.
TEST_F(LoopTest, AClipShorterThanAFrameWrapsOnceAFrameAndKeepsItsPhase) {
    engine::AudioSource* buzz = Speaker("buzz", MakeClip("Tiny", 100));
    buzz->SetLoop(true);
    buzz->Play();
    rig.Step(3);
    EXPECT_EQ(recorder.Count(Kind::Loop), 3);
    EXPECT_LT(buzz->Time(), 100.0 / engine::AudioClip::kRate);
}

// With the time scale at zero, scaled time stands still, yet the one-second clip must still end
// after 60 steps.
TEST_F(AudioTest, SoundRunsOnUnscaledTime) {
    engine::AudioSource* s = Speaker("s", MakeClipSeconds("Second", 1.0));
    engine::Time::SetTimeScale(0);
    s->Play();
    rig.Step(60);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(recorder.Count(Kind::End), 1);
}

struct VolumeCase {
    float set;
    float volume;
};

// Volumes are held to 0..1, and NaN becomes 0. NaN needs its own case because every ordered
// comparison with it is false, so a clamp built on comparisons alone can let it through.
TEST_F(AudioTest, VolumeIsClampedAndTheMasterVolumeScalesWhatIsHeard) {
    engine::AudioSource* s = Speaker("s", MakeClipSeconds("Second", 1.0));
    for (const VolumeCase& c : {VolumeCase{-1.0f, 0.0f}, VolumeCase{0.5f, 0.5f}, VolumeCase{2.0f, 1.0f},
                                VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        SCOPED_TRACE(c.set);
        s->SetVolume(c.set);
        EXPECT_EQ(s->Volume(), c.volume);
    }
    s->SetVolume(0.5f);
    s->Play();
    recorder.Audio().SetMasterVolume(0.5f);
    const auto changes = recorder.Events(Kind::Change);
    // The volumes set before Play left no Change events; the only one comes from the master
    // volume.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0].volume, 0.5f);
    // Gain is the source's volume times the master's, 0.5 * 0.5, while the event's volume stays
    // the source's own.
    EXPECT_FLOAT_EQ(changes[0].gain, 0.25f);

    engine::AudioSource* later = Speaker("later", s->Clip());
    later->Play();
    // This source has the default volume of 1, so the master volume alone gives 0.5.
    EXPECT_FLOAT_EQ(recorder.Events(Kind::Play).back().gain, 0.5f);
    recorder.Audio().SetMasterVolume(3.0f);
    EXPECT_EQ(recorder.Audio().MasterVolume(), 1.0f);
}

TEST_F(AudioTest, ActivationPlaysAndDeactivationStops) {
    engine::AudioSource* s = Speaker("jingle", MakeClipSeconds("Second", 1.0));
    engine::GameObject* object = s->GetGameObject();
    s->SetPlayOnActivation(true);
    object->SetActive(false);
    EXPECT_EQ(recorder.Count(Kind::Play), 0);
    object->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    rig.Step(10);
    object->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(recorder.Count(Kind::Stop), 1);

    // Clears the log so that the warning counted below can only come from the refused Play.
    rig.ClearLogs();
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "cannot play while it is inactive"), 1);

    object->SetActive(true);
    // The second Play event is the reactivation's; the refused call logged none.
    EXPECT_EQ(recorder.Count(Kind::Play), 2);
    // Disabling the component alone stops the sound, with its object still active.
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, DestroyingAPlayingSourceStopsIt) {
    engine::AudioSource* s = Speaker("gone", MakeClipSeconds("Second", 1.0));
    s->Play();
    rig.World().Destroy(s->GetGameObject());
    rig.Step();
    EXPECT_EQ(recorder.Count(Kind::Stop), 1);
    EXPECT_EQ(recorder.Audio().PlayingCount(), 0);
    // Runs past the clip's 60 frames, so a voice left on the clock after the destruction would
    // have logged its End by now.
    rig.Step(70);
    EXPECT_EQ(recorder.Count(Kind::End), 0);
}

TEST_F(AudioTest, ChangingTheClipStopsWhatWasPlaying) {
    engine::AudioSource* s = Speaker("s", MakeClipSeconds("First", 1.0));
    s->Play();
    s->SetClip(MakeClipSeconds("Second", 1.0));
    EXPECT_FALSE(s->IsPlaying());
    // The Stop carries the old clip's name, and the new clip stays silent until Play is called.
    EXPECT_EQ(recorder.Count(Kind::Stop, "First"), 1);
    s->Play();
    EXPECT_EQ(recorder.Played(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(AudioTest, ClipsAreSetByNameFromTheRegistry) {
    engine::AudioSource* s = Speaker("s", nullptr);
    EXPECT_TRUE(s->SetClip(kBoom));
    EXPECT_EQ(s->Clip(), recorder.Audio().FindClip(kBoom));
    EXPECT_FALSE(s->SetClip("boom"));  // names are case-sensitive
    // A failed lookup leaves the source with no clip at all, not with the earlier one, which is
    // why the Play below has nothing to play.
    EXPECT_EQ(s->Clip(), nullptr);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "there is no clip boom"), 1);

    rig.ClearLogs();
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "has no clip to play"), 1);
}

// A click handled in the input step plays before the audio clock's own step in that frame; it
// must not be moved on by a frame it did not play in.
TEST(AudioClock, APlayFromTheInputStepStartsAtZero) {
    // Built by hand because AudioTest creates its recorder along with the rig, before a test could
    // add a hook; here the Input hook goes in first.
    testing_support::TestRig rig;
    engine::AudioSource* s = rig.World().CreateObject("button")->AddComponent<engine::AudioSource>();
    bool clicked = false;
    rig.World().AddPhaseHook(engine::FramePhase::Input, [&] {
        // The hook runs in every frame; without this guard each one would restart the clip and it
        // would never end.
        if (clicked) return;
        clicked = true;
        s->Play();
    });
    testing_support::AudioRecorder recorder(rig.World());
    s->SetClip(MakeClipSeconds("Click", 0.5));
    rig.Step();
    EXPECT_TRUE(s->IsPlaying());
    // The frame of the click counts as zero, so the half second takes 30 more steps, 29 and then
    // one. Counting the first frame would end the clip a step early.
    EXPECT_EQ(s->Time(), 0.0);
    rig.Step(29);
    EXPECT_TRUE(s->IsPlaying());
    rig.Step();
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioClock, WithoutAStartedSystemSourcesPlaySilentlyOnTheSameClock) {
    testing_support::TestRig rig;
    engine::AudioSource* s = rig.World().CreateObject("s")->AddComponent<engine::AudioSource>();
    ASSERT_TRUE(s->SetClip(kTick));
    ASSERT_NE(engine::AudioSystem::Current(), nullptr);
    EXPECT_EQ(engine::AudioSystem::Current()->OutputKind(), engine::AudioOutputKind::Silent);
    s->Play();
    // The tick lasts 0.04 s, or 2.4 steps, so it should end on the third, well within the limit of
    // 10.
    EXPECT_TRUE(rig.StepUntil([&] { return !s->IsPlaying(); }, 10));
}

}  // namespace
}  // namespace audio_tests
