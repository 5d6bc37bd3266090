// The animator as a state machine: transitions, clip ends, events, tracks, and its place after tweens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using anim_test::AlphaProbe;
using anim_test::AnimTest;
using anim_test::EventProbe;
using engine::AnimationTrack;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorParameterType;
using engine::Vec3;
using testing::ElementsAre;

// Length of one step in seconds; the frame counts below turn into clip times through it.
constexpr float kFrame = 1.0f / 60.0f;

// A button's controller: a breathing idle, a press that returns to idle at its end.
class ButtonAnimTest : public AnimTest {
protected:
    // Idle is added first and so is the default state. States and triggers share the names "Idle"
    // and "Pressed" but are looked up separately.
    void SetUp() override {
        a = Make<Animator>("Button");
        a->AddState("Idle", 1.0f, true).Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {1, {2, 2, 2}}}));
        a->AddState("Pressed", 0.5f).Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {0.5f, {0.5f, 0.5f, 0.5f}}}));
        a->AddParameter("Pressed", AnimatorParameterType::Trigger);
        a->AddParameter("Idle", AnimatorParameterType::Trigger);
        a->AddParameter("Tap", AnimatorParameterType::Trigger);
        // An empty source state means the transition can start from any state, unlike "Tap" below,
        // which needs Idle.
        a->AddTriggerTransition("", "Pressed", "Pressed");
        a->AddTriggerTransition("", "Idle", "Idle");
        a->AddTriggerTransition("Idle", "Pressed", "Tap");
        a->AddEndTransition("Pressed", "Idle");
    }
    float ScaleX() const { return a->GetGameObject()->LocalScale().x; }
    Animator* a = nullptr;
};

// Follows one trigger that fires at once, one that has to wait for its source state, and one that
// is reset before any step sees it.
TEST_F(ButtonAnimTest, ATriggerIsConsumedByTheTransitionItFiresAndOtherwiseStaysSet) {
    a->SetTrigger("Pressed");
    rig.Step(1);
    EXPECT_EQ(a->CurrentStateName(), "Pressed");
    EXPECT_FALSE(a->IsTriggerSet("Pressed"));
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);  // entered at time 0

    // "Tap" only leaves Idle: it waits while the press plays, then fires once Idle is back.
    a->SetTrigger("Tap");
    // 20 frames are 0.333 s, still inside the 0.5 s press.
    rig.Step(20);
    EXPECT_EQ(a->CurrentStateName(), "Pressed");
    EXPECT_TRUE(a->IsTriggerSet("Tap"));
    // Stops on the frame where the end transition brings Idle back. "Tap" is pending by then, yet
    // Idle is still seen: the two transitions take separate steps, and the next one fires "Tap".
    rig.StepUntil([&] { return a->CurrentStateName() == "Idle"; });
    rig.Step(1);
    EXPECT_EQ(a->CurrentStateName(), "Pressed");
    EXPECT_FALSE(a->IsTriggerSet("Tap"));

    // By the name's hash, and a reset trigger never fires.
    a->SetTrigger(engine::AnimatorHash("Idle"));
    rig.Step(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Pressed");
    // Set by name and reset by hash: both must reach the same parameter.
    a->ResetTrigger(engine::AnimatorHash("Pressed"));
    rig.Step(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

// 27 frames are 0.45 of 0.5 s, so the normalized time is 0.9 and the scale 1 - 0.5 x 0.9 = 0.55.
// At 31 frames the clip has passed its end at frame 30 and no trigger was needed to leave it.
TEST_F(ButtonAnimTest, AClipEndTransitionFiresWhenTheClipHasPlayedItsLength) {
    a->Play("Pressed");
    EXPECT_FLOAT_EQ(a->CurrentStateNormalizedTime(), 0);
    rig.Step(27);  // 0.45 s
    EXPECT_EQ(a->CurrentStateName(), "Pressed");
    EXPECT_NEAR(a->CurrentStateNormalizedTime(), 0.9f, 1e-4);
    EXPECT_NEAR(ScaleX(), 0.55f, 1e-4);
    rig.Step(4);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->CurrentStateLength(), 1.0f);
}

// A play takes effect at once, before any step. The next step then advances the state by a whole
// frame, so the scale is 1 + 1/60 and not 1.
TEST_F(ButtonAnimTest, PlayRestartsAStateAtTimeZeroEvenWhenItIsPlaying) {
    rig.Step(30);
    EXPECT_NEAR(a->CurrentStateNormalizedTime(), 0.5f, 1e-4);
    a->Play("Idle");
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->CurrentStateNormalizedTime(), 0);
    rig.Step(1);
    EXPECT_NEAR(ScaleX(), 1 + kFrame, 1e-4);
}

// While disabled, the animator neither advances nor writes the scale, and it takes no transition.
// A trigger set meanwhile is kept for later.
TEST_F(ButtonAnimTest, ADisabledAnimatorIsFrozenAndLeavesThePropertyToATween) {
    rig.Step(30);
    a->SetEnabled(false);
    const float frozen = a->CurrentStateNormalizedTime();
    a->SetTrigger("Pressed");
    engine::Tween::Scale(a->GetGameObject(), 3.0f, 0.5f);
    // 30 frames are the tween's full 0.5 s, so the scale has arrived at 3. An animator still
    // writing would have held it between 1 and 2.
    rig.Step(30);
    EXPECT_FLOAT_EQ(a->CurrentStateNormalizedTime(), frozen);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_NEAR(ScaleX(), 3.0f, 1e-4);  // the tween moved it, nothing put it back

    a->SetEnabled(true);  // an activation: back to the default state, the trigger still pending
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->CurrentStateNormalizedTime(), 0);
    // Enabling alone only resets the state; it takes a step to look at the pending trigger.
    rig.Step(1);
    EXPECT_EQ(a->CurrentStateName(), "Pressed");
}

// Both write the scale in every step, and the last writer is what shows. After 15 frames Idle
// gives 1 + 0.25 = 1.25, while the tween is on its way to 5, so the animator must run after the
// tweens.
TEST_F(ButtonAnimTest, AnEnabledAnimatorWinsOverATweenOnTheSameProperty) {
    // The animator exists before any tween was ever made, so the order cannot come from creation.
    engine::Tween::Scale(a->GetGameObject(), 5.0f, 1.0f);
    rig.Step(15);
    EXPECT_NEAR(ScaleX(), 1.25f, 1e-4);
}

// The default is moved away from the first state added, and another state is playing when the
// object is hidden. Only a real return to the chosen default gives "Pressed" at time 0, and it
// does so without a step.
TEST_F(ButtonAnimTest, ActivationRestartsAtTheDefaultStateAndItsFirstPose) {
    a->SetDefaultState("Pressed");
    a->Play("Idle");
    rig.Step(10);
    a->GetGameObject()->SetActive(false);
    rig.Step(5);
    a->GetGameObject()->SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), "Pressed");
    EXPECT_FLOAT_EQ(a->CurrentStateNormalizedTime(), 0);
    EXPECT_EQ(a->DefaultStateName(), "Pressed");
}

// Each case builds an animator with a single conditional transition and sees after one step
// whether it was taken.
TEST_F(AnimTest, ConditionsCompareParametersWithTheirThresholds) {
    using Mode = AnimatorCondition::Mode;
    struct Case {
        const char* what;
        AnimatorParameterType type;
        Mode mode;
        float threshold;
        float value;
        bool fires;
    };
    // Values are floats for all types and converted when set: for a bool, anything but 0 is true.
    // The cases at the threshold pin the comparisons as strict, so 2 is not greater than 2.
    const Case cases[] = {
        {"bool set", AnimatorParameterType::Bool, Mode::If, 0, 1, true},
        {"bool clear", AnimatorParameterType::Bool, Mode::If, 0, 0, false},
        {"bool not set", AnimatorParameterType::Bool, Mode::IfNot, 0, 0, true},
        {"int above", AnimatorParameterType::Int, Mode::Greater, 2, 3, true},
        {"int at threshold is not above", AnimatorParameterType::Int, Mode::Greater, 2, 2, false},
        {"int equal", AnimatorParameterType::Int, Mode::Equals, 2, 2, true},
        {"int not equal", AnimatorParameterType::Int, Mode::NotEqual, 2, 2, false},
        {"float below", AnimatorParameterType::Float, Mode::Less, 0.5f, 0.25f, true},
        {"float not below", AnimatorParameterType::Float, Mode::Less, 0.5f, 0.75f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = Make<Animator>();
        a->AddState("Idle", 1, true);
        a->AddState("Target", 1, true);
        a->AddParameter("p", c.type);
        // Leaves from Idle only, so the state name after the step is a plain yes or no.
        engine::AnimatorTransition t;
        t.from = "Idle";
        t.to = "Target";
        t.conditions.push_back({"p", c.mode, c.threshold});
        a->AddTransition(t);
        switch (c.type) {
        case AnimatorParameterType::Bool: a->SetBool("p", c.value != 0); break;
        case AnimatorParameterType::Int: a->SetInteger("p", static_cast<int>(c.value)); break;
        default: a->SetFloat("p", c.value); break;
        }
        rig.Step(1);
        EXPECT_EQ(a->CurrentStateName(), c.fires ? "Target" : "Idle");
    }
}

// A bool is not used up by the transition it fires, so the condition holds in every frame, also in
// Falling itself. Restarting the target each time would pin its time at 0. Entered in frame 1, it
// has instead played 29 frames, about 0.48.
TEST_F(AnimTest, AnyStateTransitionsOnAHeldConditionDoNotRestartTheirOwnTarget) {
    auto* a = Make<Animator>();
    a->AddState("Idle", 1, true);
    a->AddState("Falling", 1, true);
    a->AddParameter("down", AnimatorParameterType::Bool);
    engine::AnimatorTransition t;
    // The source is left empty, which makes this an any-state transition.
    t.to = "Falling";
    t.conditions.push_back({"down", AnimatorCondition::Mode::If, 0});
    a->AddTransition(t);
    a->SetBool("down", true);
    rig.Step(30);
    EXPECT_EQ(a->CurrentStateName(), "Falling");
    EXPECT_GT(a->CurrentStateNormalizedTime(), 0.45f);
}

// Exact hash values are pinned here. Comparing the hash only with itself would let a change of the
// function go unnoticed, and with it any hash stored elsewhere.
TEST_F(AnimTest, ParameterNamesHashStablyAndHasParameterSeesEveryType) {
    EXPECT_EQ(engine::AnimatorHash(""), 0x811c9dc5u);
    EXPECT_EQ(engine::AnimatorHash("a"), 0xe40c292cu);
    EXPECT_NE(engine::AnimatorHash("Idle"), engine::AnimatorHash("Pressed"));
    auto* a = Make<Animator>();
    a->AddParameter("n", AnimatorParameterType::Int);
    a->AddParameter("on", AnimatorParameterType::Bool);
    EXPECT_TRUE(a->HasParameter("n"));
    EXPECT_TRUE(a->HasParameter("on", AnimatorParameterType::Bool));
    EXPECT_FALSE(a->HasParameter("on", AnimatorParameterType::Int));
    // A hash cannot be turned back into a name, so the warning speaks of the hash, and the call is
    // recorded all the same.
    a->SetTrigger(engine::AnimatorHash("Idle"));  // no such trigger: recorded and warned
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "no trigger with hash"));
    EXPECT_EQ(a->Calls().back().what, "SetTrigger");
}

// An event is heard in the first frame whose clip time has reached it. 0.01 s falls in frame 1 and
// 0.21 s, 12.6 frames, in frame 13; the 0.5 s loop adds 30 frames, giving 31 and 43. The times lie
// between frames so that rounding cannot move them.
TEST_F(AnimTest, EventsCallTheirHandlerWhenTheClipReachesTheirTimeInEveryLoop) {
    auto* a = Make<Animator>();
    auto* probe = a->GetGameObject()->AddComponent<EventProbe>();
    a->AddState("Idle", 0.5f, true).Event(0.01f, "PlaySound", "a").Event(0.21f, "PlaySound", "b");
    // The probe answers only "PlaySound", so "Explode" finds no taker and must end in a single
    // warning.
    a->AddState("Pop", 0.3f).Event(0, "PlaySound", "pop").Event(0.1f, "Explode");
    rig.Step(45);
    EXPECT_THAT(probe->heard, ElementsAre("a@1", "b@13", "a@31", "b@43"));

    probe->heard.clear();
    // Played after frame 45. The event at time 0 waits for the next step, so it is noted at frame
    // 46 and not inside the call.
    a->Play("Pop");
    rig.Step(10);
    EXPECT_THAT(probe->heard, ElementsAre("pop@46"));  // time 0 is heard on entry
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "no handler 'Explode'"), 1);
}

// Four tracks in one state reach different targets: the group on a named child, and the graphic
// and the rotation on the animator's own object. The fourth names a child that does not exist,
// which must not stop the others.
TEST_F(AnimTest, AlphaTracksDriveGroupAndGraphicAlphaOnTheObjectAndNamedChildren) {
    auto* a = Make<Animator>("Popup");
    engine::GameObject* panel = rig.World().CreateObject("Panel", a->GetGameObject());
    auto* group = panel->AddComponent<AlphaProbe>();
    group->kind = engine::AlphaTarget::Kind::Group;
    auto* image = a->GetGameObject()->AddComponent<AlphaProbe>();
    a->AddState("Fade", 1.0f)
        .Track(AnimationTrack::GroupAlpha({{0, 1}, {1, 0}}, "Panel"))
        .Track(AnimationTrack::GraphicAlpha({{0, 0}, {0.5f, 1}}))
        .Track(AnimationTrack::RotationZ({{0, 0}, {1, 90}}))
        .Track(AnimationTrack::Position({{0, {0, 0, 0}}, {1, {10, 20, 0}}}, "Missing/Child"));
    // Halfway through, the group has faded from 1 to 0.5 and the rotation is at 45 degrees. The
    // graphic track has its last key at 0.5 s, so it is already at 1.
    rig.Step(30);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    EXPECT_NEAR(image->alpha, 1.0f, 1e-4);
    EXPECT_NEAR(a->GetGameObject()->LocalRotationZ(), 45.0f, 1e-3);
    rig.Step(60);  // past the end: the last keys hold
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

// Unlike the animator, the clip player starts nothing by itself: adding clips leaves it idle until
// Play.
TEST_F(AnimTest, TheClipPlayerPlaysNamedClipsOnceAndHoldsTheirLastPose) {
    auto* anim = Make<engine::Animation>("GoldenPin");
    auto* probe = anim->GetGameObject()->AddComponent<EventProbe>();
    anim->AddClip("GoldenPinOpen", 1.0f)
        .Track(AnimationTrack::Position({{0, {0, 0, 0}}, {1, {100, 0, 0}}}))
        .Event(0.51f, "PlaySound", "Pin");
    anim->AddClip("GoldenPinClose", 0.5f).Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {0.5f, {0, 0, 0}}}));
    EXPECT_FLOAT_EQ(anim->ClipLength("GoldenPinOpen"), 1.0f);
    EXPECT_FLOAT_EQ(anim->ClipLength("Nope"), 0);
    EXPECT_FALSE(anim->IsPlaying());

    EXPECT_TRUE(anim->Play("GoldenPinOpen"));
    rig.Step(30);
    EXPECT_TRUE(anim->IsPlaying("GoldenPinOpen"));
    EXPECT_NEAR(anim->GetGameObject()->LocalPosition().x, 50.0f, 1e-3);
    // 70 frames are 1.167 s, past the 1 s clip. It no longer counts as playing, but its name stays
    // current and its last position stays on the object.
    rig.Step(40);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->CurrentClipName(), "GoldenPinOpen");
    EXPECT_FLOAT_EQ(anim->GetGameObject()->LocalPosition().x, 100.0f);
    EXPECT_THAT(probe->heard, ElementsAre("Pin@31"));

    // A failed play returns false and warns.
    EXPECT_FALSE(anim->Play("GoldenPinShine"));
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "no clip 'GoldenPinShine'"));
    anim->Play("GoldenPinClose");
    // Half of the 0.5 s close clip, so the scale has gone from 1 to 0.5.
    rig.Step(15);
    EXPECT_NEAR(anim->GetGameObject()->LocalScale().x, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(anim->GetGameObject()->LocalPosition().x, 100.0f);  // the close clip leaves it be
}

// A board of bubbles rests in states with nothing to play; resting must not lose time or changes.
TEST_F(AnimTest, AnAnimatorRestingInAnEmptyStateKeepsTimeAndWakesForAPlayOrATransition) {
    // Idle has neither tracks nor events, so there is nothing to apply while it plays. Its time
    // must still read as if every frame had been stepped: 30 frames give 0.5.
    auto* a = Make<Animator>("Bubble");
    a->AddState("Idle", 1.0f, true);
    a->AddState("Pop", 0.5f).Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {0.5f, {3, 3, 3}}}));
    a->AddParameter("Pop", AnimatorParameterType::Trigger);
    rig.Step(30);
    EXPECT_NEAR(a->CurrentStateNormalizedTime(), 0.5f, 1e-4);

    // A trigger without a transition changes nothing; a transition added later is watched for.
    a->SetTrigger("Pop");
    // The trigger stays pending with nothing to fire, and the clock keeps going: 33 frames are
    // 0.55.
    rig.Step(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_NEAR(a->CurrentStateNormalizedTime(), 0.55f, 1e-4);
    // The trigger set three frames earlier is still there, so the new transition fires in the very
    // next step without another call.
    a->AddTriggerTransition("Idle", "Pop", "Pop");
    rig.Step(1);
    EXPECT_EQ(a->CurrentStateName(), "Pop");
    // 15 frames are half of the 0.5 s pop, so the scale is 1 + 2 x 0.5 = 2.
    rig.Step(15);
    EXPECT_NEAR(a->GetGameObject()->LocalScale().x, 2.0f, 1e-3);

    // Back at rest, a play is seen at once.
    a->Play("Idle");
    rig.Step(10);
    a->Play("Pop");
    // 30 frames are exactly the clip's length. If waking up cost a frame, the scale would still be
    // short of 3.
    rig.Step(30);
    EXPECT_FLOAT_EQ(a->GetGameObject()->LocalScale().x, 3.0f);
}

// Frames spent disabled must not be counted later. 12 frames give 0.2, which stays through 30
// disabled ones; enabling goes back to 0, and 6 frames then give 0.1.
TEST_F(AnimTest, ARestingAnimatorFreezesWhenDisabledAndStartsOverWhenEnabled) {
    auto* a = Make<Animator>("Bubble");
    a->AddState("Idle", 1.0f, true);
    rig.Step(12);
    a->SetEnabled(false);
    const float frozen = a->CurrentStateNormalizedTime();
    EXPECT_NEAR(frozen, 0.2f, 1e-4);
    rig.Step(30);
    EXPECT_FLOAT_EQ(a->CurrentStateNormalizedTime(), frozen);
    a->SetEnabled(true);
    EXPECT_FLOAT_EQ(a->CurrentStateNormalizedTime(), 0);
    rig.Step(6);
    EXPECT_NEAR(a->CurrentStateNormalizedTime(), 0.1f, 1e-4);
}

// On "Poke", does something to another animator.
class Poker : public engine::Component, public engine::AnimationEventReceiver {
public:
    // Runs in the middle of the step of the animator that raised the event, which is the moment
    // the test below needs.
    std::function<void()> what;
    bool OnAnimationEvent(const engine::AnimationEvent& e) override {
        if (e.handler != "Poke") return false;
        what();
        return true;
    }
};

// An earlier animator's event reaches a resting one that the same step has not come to yet: that
// frame is still to be stepped, not already missed.
TEST_F(AnimTest, ARestingAnimatorWokenByAnEarlierOneInTheSameStepCountsThatFrameOnce) {
    // "T" is never set, so the added transition cannot fire: it only wakes the animator, which
    // stays in Idle. Disabling freezes it instead.
    const std::vector<std::pair<const char*, std::function<void(Animator*)>>> pokes = {
        {"a transition added", [](Animator* y) { y->AddTriggerTransition("Idle", "Other", "T"); }},
        {"disabled", [](Animator* y) { y->SetEnabled(false); }},
    };
    // Woken by the new transition, it counts all 30 frames, the seventh once. Disabled in frame 7
    // before its turn, it keeps the six frames played until then.
    const float expected[] = {30.0f / 60.0f, 6.0f / 60.0f};  // disabled in frame 7, before its step
    for (size_t i = 0; i < pokes.size(); ++i) {
        SCOPED_TRACE(pokes[i].first);
        auto* x = Make<Animator>("X");
        // 0.105 s is 6.3 frames. The clip does not loop, so the poke comes only once.
        x->AddState("Go", 1.0f).Event(0.105f, "Poke");  // raised in the seventh frame
        auto* poker = x->GetGameObject()->AddComponent<Poker>();
        auto* y = Make<Animator>("Y");  // stepped after x
        y->AddState("Idle", 1.0f, true);
        y->AddState("Other", 1.0f);
        y->AddParameter("T", AnimatorParameterType::Trigger);
        // The references are used only while this pass of the loop is stepping, since the event
        // has been raised before the next one begins.
        poker->what = [&, y] { pokes[i].second(y); };
        rig.Step(30);
        EXPECT_NEAR(y->CurrentStateNormalizedTime(), expected[i], 1e-4);
    }
}

// Removes animators from the middle of the resting ones and checks that those before and after
// them, and one that is moving, lose no time.
TEST_F(AnimTest, RestingAnimatorsThatGoAreDroppedAndTheOthersStillStep) {
    std::vector<Animator*> resting;
    for (int i = 0; i < 4; ++i) {
        resting.push_back(Make<Animator>("Bubble"));
        resting.back()->AddState("Idle", 1.0f, true);
    }
    auto* moving = Make<Animator>("Mover");
    moving->AddState("Grow", 1.0f).Track(AnimationTrack::Scale({{0, {1, 1, 1}}, {1, {2, 2, 2}}}));
    rig.Step(6);
    // Two ways to go: one animator leaves with its whole object, the next as a component alone
    // while its object stays.
    rig.World().Destroy(resting[1]->GetGameObject());
    rig.World().Destroy(resting[2]);
    // 30 frames in all, so the survivors stand at 0.5 and the growing one at scale 1.5.
    rig.Step(24);
    EXPECT_NEAR(moving->GetGameObject()->LocalScale().x, 1.5f, 1e-3);
    EXPECT_NEAR(resting[0]->CurrentStateNormalizedTime(), 0.5f, 1e-4);
    EXPECT_NEAR(resting[3]->CurrentStateNormalizedTime(), 0.5f, 1e-4);
    // A late one joins behind the survivors and rests like them.
    auto* late = Make<Animator>("Late");
    late->AddState("Idle", 1.0f, true);
    // The late one has 30 frames of its own, 0.5, while the older survivor reaches 60 frames, 1.0:
    // each counts from its own start.
    rig.Step(30);
    EXPECT_NEAR(late->CurrentStateNormalizedTime(), 0.5f, 1e-4);
    EXPECT_NEAR(resting[3]->CurrentStateNormalizedTime(), 1.0f, 1e-4);
}

}  // namespace
