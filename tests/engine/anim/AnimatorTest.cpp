// What the headless animator and skeletal stand-in keep and record.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using anim_test::AnimTest;
using engine::Animator;
using engine::AnimatorParameterType;
using engine::SkeletonAnimation;

// No transition is added here, so nothing consumes the trigger: it is still set five frames later,
// until ResetTrigger clears it.
TEST_F(AnimTest, TriggersStaySetUntilResetAndEveryCallIsRecorded) {
    auto* a = Make<Animator>();
    a->AddParameter("Explode", AnimatorParameterType::Trigger);
    a->AddParameter("Speed", AnimatorParameterType::Float);
    EXPECT_TRUE(a->HasParameter("Explode"));
    EXPECT_TRUE(a->HasParameter("Speed", AnimatorParameterType::Float));
    // With a type given, both name and type must match; without one, the name alone is enough.
    EXPECT_FALSE(a->HasParameter("Speed", AnimatorParameterType::Trigger));
    EXPECT_FALSE(a->HasParameter("Falling"));

    a->SetTrigger("Explode");
    rig.Step(5);
    EXPECT_TRUE(a->IsTriggerSet("Explode"));
    a->ResetTrigger("Explode");
    EXPECT_FALSE(a->IsTriggerSet("Explode"));

    a->SetTrigger("Falling");  // not a parameter: recorded, warned, no state
    EXPECT_FALSE(a->IsTriggerSet("Falling"));
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "no trigger 'Falling'"));
    // Three entries for the set, the reset and the refused set: the record counts attempts,
    // whether or not they changed anything.
    ASSERT_EQ(a->Calls().size(), 3u);
    EXPECT_EQ(a->Calls()[0].what, "SetTrigger");
    EXPECT_EQ(a->Calls()[1].what, "ResetTrigger");
    EXPECT_EQ(a->Calls()[2].name, "Falling");
}

// The first state added becomes the current one at once, before any step. Playing an unknown name
// leaves the current state as it was.
TEST_F(AnimTest, PlayEntersAStateAndActivationRestartsAtTheDefaultOne) {
    auto* a = Make<Animator>();
    EXPECT_EQ(a->CurrentStateName(), "");
    a->AddState("Idle", 1.0f, true);
    a->AddState("Explode", 0.4f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->Play("Explode");
    EXPECT_EQ(a->CurrentStateName(), "Explode");
    EXPECT_FLOAT_EQ(a->CurrentStateLength(), 0.4f);
    a->Play("Missing");
    EXPECT_EQ(a->CurrentStateName(), "Explode");
    // No frame runs between these calls and the check, so the return to the default state happens
    // in the activation itself.
    a->GetGameObject()->SetActive(false);
    a->GetGameObject()->SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

// A skeleton is valid once it has clips. Before that a set returns null and leaves no history
// entry.
TEST_F(AnimTest, ASkeletonPlaysKnownClipsOnTracksAndRecordsThem) {
    auto* s = Make<SkeletonAnimation>();
    EXPECT_FALSE(s->IsValid());
    EXPECT_EQ(s->SetAnimation(0, "Idle", true), nullptr);
    s->AddClip("Idle", 1.5f);
    s->AddClip("Flying", 0.5f);
    EXPECT_TRUE(s->IsValid());
    EXPECT_FLOAT_EQ(s->Duration("Flying"), 0.5f);
    EXPECT_FLOAT_EQ(s->Duration("Nope"), 0);

    const auto* idle = s->SetAnimation(0, "Idle", true);
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->loop);
    // Track 1 gets its clip by handle instead of by name, and must come through the change on
    // track 0 below.
    s->SetAnimation(1, s->Clip("Flying"), false);
    s->SetAnimation(0, "Flying", false);  // replaces track 0
    ASSERT_NE(s->Current(0), nullptr);
    EXPECT_EQ(s->Current(0)->clip, "Flying");
    EXPECT_FALSE(s->Current(0)->loop);
    EXPECT_FLOAT_EQ(s->Current(0)->duration, 0.5f);
    EXPECT_EQ(s->Current(1)->clip, "Flying");
    EXPECT_EQ(s->Current(2), nullptr);
    // Idle on track 0, Flying on track 1 and Flying on track 0 make three; the refused set at the
    // start is not among them.
    ASSERT_EQ(s->History().size(), 3u);
    EXPECT_EQ(s->History()[0].clip, "Idle");

    EXPECT_EQ(s->SetAnimation(0, "Unknown", false), nullptr);  // plays nothing, keeps the track
    EXPECT_EQ(s->Current(0)->clip, "Flying");
    s->ClearTrack(0);
    EXPECT_EQ(s->Current(0), nullptr);
}

}  // namespace
