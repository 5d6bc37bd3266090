// The skeletal stand-in over time: queues, loops, time scale, complete notices and its drawn pose.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using anim_test::AnimTest;
using engine::AnimationTrack;
using engine::SkeletonAnimation;
using testing::ElementsAre;

// Sets up two clips that touch different properties: Idle only moves y from 0 to 10, Flying only
// scales from 1 to 2. The pose therefore shows which clip is drawn and how far it is. Finished
// clips are noted as "clip@frame".
class SkeletonTest : public AnimTest {
protected:
    void SetUp() override {
        s = Make<SkeletonAnimation>("Wings");
        s->SetSprite("rig/Wings");
        s->AddClip("Idle", 1.0f).Track(AnimationTrack::Position({{0, {0, 0, 0}}, {1, {0, 10, 0}}}));
        s->AddClip("Flying", 0.5f).Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {0.5f, {2, 2, 1}}}));
        s->Complete.Add([this](const SkeletonAnimation::TrackEntry& e) {
            completed.push_back(e.clip + "@" + std::to_string(rig.World().FrameCount()));
        });
    }
    const std::string& Clip(int track) const {
        // Static, so that the returned reference stays valid after the call when the track is
        // empty.
        static const std::string none = "-";
        return s->Current(track) ? s->Current(track)->clip : none;
    }
    SkeletonAnimation* s = nullptr;
    std::vector<std::string> completed;
};

// Flying lasts 0.5 s and the delay adds 0.25 s, so Idle is due at 0.75 s, between frames 44 and
// 46. The complete notice still comes at Flying's own end, frame 30, not at the switch.
TEST_F(SkeletonTest, AQueuedClipStartsAfterTheCurrentOnePlusItsDelay) {
    s->SetAnimation(0, "Flying", false);
    s->AddAnimation(0, "Idle", true, 0.25f);
    rig.Step(44);  // 0.733 s
    EXPECT_EQ(Clip(0), "Flying");
    EXPECT_NEAR(s->CurrentPose().scale.x, 2.0f, 1e-4);  // a finished clip holds its last pose
    rig.Step(2);   // 0.767 s
    EXPECT_EQ(Clip(0), "Idle");
    EXPECT_NEAR(s->Current(0)->time, 0.0167f, 1e-3);  // the overshoot carries over
    EXPECT_NEAR(s->CurrentPose().scale.x, 1.0f, 1e-4);  // the idle clip has no scale key
    EXPECT_THAT(completed, ElementsAre("Flying@30"));
}

// Had the first Flying lived on, it would have reported its end at frame 30. Nothing is heard by
// frame 58, and by frame 90 only the 1 s Idle has completed, once.
TEST_F(SkeletonTest, SettingAClipReplacesTheCurrentOneAndDropsTheQueue) {
    s->SetAnimation(0, "Flying", false);
    s->AddAnimation(0, "Idle", true);
    s->SetAnimation(0, "Idle", false);
    rig.Step(58);
    EXPECT_TRUE(completed.empty());
    rig.Step(32);
    EXPECT_EQ(Clip(0), "Idle");
    EXPECT_EQ(completed.size(), 1u);
    // Queued on an empty track it starts after its delay alone.
    s->ClearTracks();
    s->AddAnimation(1, "Flying", false, 0.5f);
    EXPECT_EQ(Clip(1), "-");
    // The delay of 0.5 s is 30 frames; one more steps clear of the boundary.
    rig.Step(31);
    EXPECT_EQ(Clip(1), "Flying");
}

// 91 frames cross the loop ends at 0.5, 1.0 and 1.5 s. The 0.0167 s left over is 1/30 of a loop,
// hence a scale of 1 + 1/30. The skeleton's notice and the entry's own are both raised at each
// end.
TEST_F(SkeletonTest, ALoopingClipCompletesEveryLoopAndTheEntryHearsItToo) {
    SkeletonAnimation::TrackEntry* e = s->SetAnimation(0, "Flying", true);
    ASSERT_NE(e, nullptr);
    int own = 0;
    e->Complete.Add([&own] { ++own; });
    rig.Step(29);
    EXPECT_EQ(own, 0);
    rig.Step(62);  // 1.517 s: three loops of 0.5 s
    EXPECT_EQ(completed.size(), 3u);
    EXPECT_EQ(own, 3);
    EXPECT_EQ(Clip(0), "Flying");
    EXPECT_NEAR(s->CurrentPose().scale.x, 1.0f + 1.0f / 30.0f, 1e-3);  // wrapped into the fourth loop
}

// An entry is reused only while it is still at time 0 with the same clip, the same loop flag and
// no listener of its own. Each block below breaks one of these and expects a new entry.
TEST_F(SkeletonTest, RestartingAClipThatHasJustStartedKeepsItsEntryUnlessAnythingSetsItApart) {
    SkeletonAnimation::TrackEntry* first = s->SetAnimation(0, "Flying", false);
    EXPECT_EQ(s->SetAnimation(0, "Flying", false), first);
    EXPECT_EQ(s->History().size(), 2u);  // still two plays on record
    SkeletonAnimation::TrackEntry* looping = s->SetAnimation(0, "Flying", true);
    EXPECT_NE(looping, first);
    looping->Complete.Add([] {});
    SkeletonAnimation::TrackEntry* heard = s->SetAnimation(0, "Flying", true);
    EXPECT_NE(heard, looping);  // its listener must not hear the new one
    rig.Step(1);
    EXPECT_NE(s->SetAnimation(0, "Flying", true), heard);  // under way: it starts over
    EXPECT_FLOAT_EQ(s->Current(0)->time, 0);
    rig.Step(30);
    // Only the last entry ran its full 0.5 s; those it replaced never report completion.
    EXPECT_EQ(completed.size(), 1u);
}

// The entry is still at time 0, so by name alone it would qualify for reuse. The clip behind the
// name has changed, so the new length and the new first key must show, without a step in between.
TEST_F(SkeletonTest, RestartingAClipThatWasReplacedOrRemovedMeanwhilePlaysWhatIsThereNow) {
    s->SetAnimation(0, "Flying", false);
    s->AddClip("Flying", 2.0f).Track(AnimationTrack::Scale({{0, {3, 3, 1}}, {2, {4, 4, 1}}}));
    const SkeletonAnimation::TrackEntry* replaced = s->SetAnimation(0, "Flying", false);
    ASSERT_NE(replaced, nullptr);
    EXPECT_FLOAT_EQ(replaced->duration, 2.0f);
    EXPECT_FLOAT_EQ(s->CurrentPose().scale.x, 3.0f);
    // A just-started entry does not keep a removed clip playable: the name is looked up again and
    // the set fails.
    s->ClearClips();
    EXPECT_EQ(s->SetAnimation(0, "Flying", false), nullptr);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "no clip 'Flying'"));
}

// Keeping the entry must not mean keeping the old pose: each set samples the clip again at once.
TEST_F(SkeletonTest, ARestartShowsTheClipAsItIsNowEvenWhenTheEntryIsKept) {
    engine::AnimationClip& idle = s->AddClip("Still", 1.0f);
    SkeletonAnimation::TrackEntry* e = s->SetAnimation(0, "Still", false);
    idle.Track(AnimationTrack::Position({{0, {0, 7, 0}}, {1, {0, 7, 0}}}));  // keys added after it started
    EXPECT_EQ(s->SetAnimation(0, "Still", false), e);
    EXPECT_FLOAT_EQ(s->CurrentPose().offset.y, 7.0f);

    SkeletonAnimation::TrackEntry* flying = s->SetAnimation(0, "Flying", false);
    // 15 frames are 0.25 s, half of Flying, so the scale is about 1.5 before the rewind.
    rig.Step(15);
    EXPECT_GT(s->CurrentPose().scale.x, 1.4f);
    // Time 0 makes the entry count as just started again, so the set returns the same one and
    // draws the first key.
    flying->time = 0;  // wound back by hand
    EXPECT_EQ(s->SetAnimation(0, "Flying", false), flying);
    EXPECT_FLOAT_EQ(s->CurrentPose().scale.x, 1.0f);
}

// At double speed 15 frames count as 0.5 s: Flying ends at frame 15 and Idle is halfway, at y = 5.
// With scale 0 another 30 frames change neither time nor pose.
TEST_F(SkeletonTest, TimeScaleSpeedsEveryTrackAndZeroHoldsThem) {
    s->SetTimeScale(2);
    s->SetAnimation(0, "Idle", false);
    s->SetAnimation(1, "Flying", false);
    rig.Step(15);
    EXPECT_NEAR(s->Current(0)->time, 0.5f, 1e-4);
    EXPECT_THAT(completed, ElementsAre("Flying@15"));
    s->SetTimeScale(0);
    rig.Step(30);
    EXPECT_NEAR(s->Current(0)->time, 0.5f, 1e-4);
    EXPECT_NEAR(s->CurrentPose().offset.y, 5.0f, 1e-3);
}

// An unknown name gives an empty clip handle, and setting or queueing it returns null and leaves
// the track empty.
TEST_F(SkeletonTest, DurationsComeFromTheClipsAndUnknownClipsPlayNothing) {
    EXPECT_FLOAT_EQ(s->Duration("Idle"), 1.0f);
    EXPECT_FLOAT_EQ(s->Clip("Flying").duration, 0.5f);
    EXPECT_TRUE(s->Clip("Hop").IsEmpty());
    EXPECT_EQ(s->AddAnimation(0, "Hop", false), nullptr);
    EXPECT_EQ(s->SetAnimation(0, engine::SkeletonClip{}, false), nullptr);
    rig.Step(5);
    EXPECT_EQ(Clip(0), "-");
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "no clip 'Hop'"));
    s->SetColor({1, 0, 0, 1});
    EXPECT_EQ(s->GetColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(s->Sprite(), "rig/Wings");
}

// The handler replaces the very entry whose end is being reported, so the step must cope with its
// track changing during the notice. Flying ends at frame 30, and Idle must be in place by frame
// 31.
TEST_F(SkeletonTest, AHandlerMaySetAnotherClipFromTheCompleteNotice) {
    s->Complete.Add([this](const SkeletonAnimation::TrackEntry& e) {
        if (e.clip == "Flying") s->SetAnimation(0, "Idle", true);
    });
    s->SetAnimation(0, "Flying", false);
    rig.Step(31);
    EXPECT_EQ(Clip(0), "Idle");
}

}  // namespace
