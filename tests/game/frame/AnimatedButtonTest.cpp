// The game's buttons driven by scripted pointer input through the UI: the press rule with its two
// guards, the delayed click, the rest and press animations, the breathing pulse, and the small
// companions (the guarded standard button, tabs, sprite switch, visibility flag).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/CallRecording.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ButtonAnimator.h"
#include "game/frame/ButtonTab.h"
#include "game/frame/HelpButtonAnimation.h"
#include "game/frame/SimultaneousSafeButton.h"
#include "game/frame/SpriteSwapper.h"
#include "game/frame/UpdateVisibility.h"
#include "tests/support/TestRig.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using testing_support::TestRig;
using Vorrendal::AnimatedButton;

// The frames at which a button's two notices were raised.
struct ClickLog {
    // Holding frame numbers rather than a count lets a test measure the delay between the two
    // notices, while the size still tells how often each was raised.
    std::vector<uint64_t> pre, click;
};

// Builds a world with one canvas and gives each button made through Button its own log. A test
// scripts a tap, steps the rig and then reads the log, so no check depends on real time.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        // The guard is process-wide and its clearing sequence died with the last test's world.
        AnimatedButton::FirstButtonPressed = false;
        engine::ui::UiSystem::Attach(rig.World());
        canvas = rig.World().CreateObject("canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        canvas->AddComponent<engine::ui::RectTransform>();
    }
    // The overlay pass is process-wide, so it is emptied here, while the rig and its world still
    // exist; the members are destroyed after this body.
    ~ButtonTest() override { engine::RenderSystem::SetOverlayPass({}); }

    // A 200 x 100 box whose centre is `at`, on the 1080 x 1920 canvas.
    GameObject* Box(const char* name, Vec2 at) {
        GameObject* o = rig.World().CreateObject(name, canvas);
        auto* r = o->AddComponent<engine::ui::RectTransform>();
        // Both anchors sit in the canvas's corner, so the anchored position counts from there and
        // can double as the pointer position that Centre returns.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetAnchoredPosition(at);
        r->SetSizeDelta({200, 100});
        o->AddComponent<engine::ui::Image>();
        return o;
    }

    // Builds the box, its optional animator and the button, then connects both notices to a fresh
    // log. The default type is AnimatedButton; the help button test passes a derived one.
    template <class T = AnimatedButton> T* Button(const char* name, Vec2 at, bool withAnimator = true) {
        GameObject* o = Box(name, at);
        if (withAnimator) Vorrendal::ButtonAnimator::AddTo(o);
        auto* b = o->AddComponent<T>();
        // The callbacks keep a reference to the log. Each log is allocated on its own, so the
        // reference stays valid when the vector grows and moves its pointers.
        ClickLog& log = logs.emplace_back(std::make_unique<ClickLog>()).operator*();
        b->onClickPreAnimation.Add([this, &log] { log.pre.push_back(rig.Frame()); });
        b->onClick.Add([this, &log] { log.click.push_back(rig.Frame()); });
        // Assignment replaces an older entry, which matters in the looping tests: a new button may
        // get the address of a destroyed one and must not be read through the old log.
        logOf[b] = &log;
        return b;
    }

    // The text sits on a child object, and the tests add it before the first step, so the label is
    // there when the button starts.
    void Label(AnimatedButton* b, const std::string& text) {
        GameObject* label = rig.World().CreateObject("label", b->GetGameObject());
        label->AddComponent<engine::ui::RectTransform>();
        label->AddComponent<engine::ui::Text>()->SetText(text);
    }

    // Returns the rectangle's anchored position, which is a pointer position just for objects laid
    // out as Box does it.
    static Vec2 Centre(const engine::Component* c) {
        return c->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    }

    // Down over the component in the next frame, up in the one after, where the click is heard.
    void Tap(const engine::Component* c, int button = 0) {
        const uint64_t f = rig.NextFrame();
        rig.Script().Press(f, Centre(c), button).Release(f + 1, Centre(c), button);
        rig.Step(2);
    }

    // Throws for a button that was not made through Button, instead of adding an empty log.
    ClickLog& Log(const AnimatedButton* b) { return *logOf.at(b); }

    // Declared before the rig, so recording is on before the world exists and ends after it is
    // gone.
    engine::AnimationCallRecording animatorCalls;  // the squeeze test counts "Idle" triggers
    TestRig rig;
    GameObject* canvas = nullptr;
    std::vector<std::unique_ptr<ClickLog>> logs;
    std::map<const AnimatedButton*, ClickLog*> logOf;
};

TEST_F(ButtonTest, PreAnimationComesInTheTapsFrameAndTheClickATenthOfASecondLater) {
    AnimatedButton* b = Button("b", {300, 300});
    rig.Step();
    Tap(b);
    ASSERT_EQ(Log(b).pre, (std::vector<uint64_t>{rig.Frame()}));
    // Tap ends on the release frame, which is the frame the delay is measured from.
    const uint64_t tapped = rig.Frame();
    EXPECT_TRUE(Log(b).click.empty());
    rig.StepUntil([&] { return !Log(b).click.empty(); }, 30);
    ASSERT_EQ(Log(b).click.size(), 1u);
    // Half a frame of tolerance pins the delay to one frame count. With frames of a sixtieth of a
    // second, 6 frames make exactly 0.1 s and pass, while 5 make 0.083 s and fail.
    EXPECT_NEAR((Log(b).click[0] - tapped) * TestRig::kFrameTime, 0.1, TestRig::kFrameTime * 0.5);
    // Another second shows that the click does not repeat.
    rig.StepSeconds(1);
    EXPECT_EQ(Log(b).click.size(), 1u);
}

TEST_F(ButtonTest, TheGuardsRefuseASecondPressWithinHalfASecond) {
    struct Case {
        const char* name;
        bool sameButton;
        double gap;
        size_t firstClicks, secondClicks;
    };
    // In the same-button cases the second tap goes to first, so an accepted one raises firstClicks
    // to 2 and secondClicks stays 0. The gaps lie on both sides of the half second.
    for (const Case& c : {Case{"another button 0.3 s later", false, 0.3, 1, 0},
                          Case{"another button 0.6 s later", false, 0.6, 1, 1},
                          Case{"the same button 0.4 s later", true, 0.4, 1, 0},
                          Case{"the same button 0.6 s later", true, 0.6, 2, 0}}) {
        SCOPED_TRACE(c.name);
        AnimatedButton* first = Button("first", {300, 300});
        AnimatedButton* other = Button("other", {700, 300});
        rig.Step();
        Tap(first);
        // One frame is taken off because Tap presses in the next frame. At sixty frames a second a
        // gap of 0.3 s steps 17 frames, and the second press lands 18 frames after the first
        // release.
        rig.StepSeconds(c.gap - TestRig::kFrameTime);
        Tap(c.sameButton ? first : other);
        // Long enough for a delayed click to arrive, so a zero means refused and not merely
        // pending.
        rig.StepSeconds(0.3);
        EXPECT_EQ(Log(first).click.size(), c.firstClicks);
        EXPECT_EQ(Log(other).click.size(), c.secondClicks);
        EXPECT_EQ(Log(first).pre.size(), c.firstClicks);  // a refused tap raises nothing at all
        rig.World().Destroy(first->GetGameObject());
        rig.World().Destroy(other->GetGameObject());
        // Lets the process-wide guard lapse, since it would carry over into the next case.
        rig.StepSeconds(1);
    }
}

TEST_F(ButtonTest, OnlyAPrimaryClickOfAnInteractableButtonPresses) {
    struct Case {
        const char* name;
        int button;
        bool interactable;
    };
    // Each case has a single reason for refusal: the first two use another mouse button on an
    // interactable button, the third uses the primary one on a button that is not.
    for (const Case& c : {Case{"right", 1, true}, Case{"middle", 2, true}, Case{"not interactable", 0, false}}) {
        SCOPED_TRACE(c.name);
        AnimatedButton* b = Button("b", {300, 300});
        AnimatedButton* other = Button("other", {700, 300});
        b->Interactable = c.interactable;
        rig.Step();
        Tap(b, c.button);
        rig.StepSeconds(0.2);
        EXPECT_TRUE(Log(b).pre.empty());
        EXPECT_TRUE(Log(b).click.empty());
        // A refused click starts no guard either.
        Tap(other);
        rig.StepSeconds(0.2);
        EXPECT_EQ(Log(other).click.size(), 1u);
        rig.World().Destroy(b->GetGameObject());
        rig.World().Destroy(other->GetGameObject());
        rig.StepSeconds(1);
    }
}

TEST_F(ButtonTest, HidingTheButtonWithinTheTenthCancelsTheClickAndShowingItAgainLetsItPress) {
    AnimatedButton* b = Button("b", {300, 300});
    rig.Step();
    Tap(b);
    // Two frames after the tap the early notice has gone out but the click is still pending.
    rig.Step(2);
    b->GetGameObject()->SetActive(false);
    // A full second outlasts both the pending click and the global guard, so the later tap depends
    // just on the button's own block.
    rig.StepSeconds(1);
    EXPECT_EQ(Log(b).pre.size(), 1u);
    EXPECT_TRUE(Log(b).click.empty());
    // Its own block was never cleared by the routine that died with the hiding.
    b->GetGameObject()->SetActive(true);
    Tap(b);
    rig.StepSeconds(0.2);
    EXPECT_EQ(Log(b).click.size(), 1u);
}

TEST_F(ButtonTest, AGuardOutlivesTheButtonThatStartedIt) {
    AnimatedButton* closer = Button("closer", {300, 300});
    AnimatedButton* other = Button("other", {700, 300});
    // The button destroys itself inside its own early notice, so no routine of its own is left to
    // lift the guard later.
    closer->onClickPreAnimation.Add([this, closer] { rig.World().Destroy(closer->GetGameObject()); });
    rig.Step();
    Tap(closer);
    // At 0.2 s the guard still holds. The further 0.4 s below carries the test past the half
    // second, and the same button is then accepted.
    rig.StepSeconds(0.2);
    Tap(other);
    EXPECT_TRUE(Log(other).pre.empty());
    rig.StepSeconds(0.4);
    Tap(other);
    EXPECT_EQ(Log(other).pre.size(), 1u);
}

TEST_F(ButtonTest, AButtonWithoutAnAnimatorReportsItOnceAndStillClicks) {
    AnimatedButton* b = Button("bare", {300, 300}, false);
    rig.Step();
    // Cleared after the starting step, so the single error counted later comes from the presses
    // and not from the setup.
    rig.ClearLogs();
    for (int i = 0; i < 2; ++i) {
        Tap(b);
        // The wait must exceed half a second, or the guard would refuse the second tap and the
        // test could not show that the error is reported once for two presses.
        rig.StepSeconds(0.6);
    }
    EXPECT_EQ(Log(b).click.size(), 2u);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "bare"), 1);
}

TEST_F(ButtonTest, APressSqueezesTheButtonAndItRestsAgainWhenShown) {
    AnimatedButton* b = Button("b", {300, 300});
    auto* animator = b->GetComponent<engine::Animator>();
    rig.Step();
    EXPECT_TRUE(b->HasIdle());
    Tap(b);
    EXPECT_EQ(animator->CurrentStateName(), "Pressed");
    // The lowest scale may fall on any frame of the squeeze, so every frame is sampled and the
    // minimum kept. The 15 frames also have to be enough for the return to Idle.
    float smallest = 1;
    for (int i = 0; i < 15; ++i) {
        rig.Step();
        smallest = std::min(smallest, b->GetGameObject()->LocalScale().x);
    }
    EXPECT_NEAR(smallest, Vorrendal::ButtonAnimator::kPressedScale, 0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(b->GetGameObject()->LocalScale().x, 1.0f);

    // Drops the calls recorded so far, so the count covers just the hiding and showing below.
    animator->ClearCalls();
    b->GetGameObject()->SetActive(false);
    b->GetGameObject()->SetActive(true);
    int idles = 0;
    // Each comparison adds 1 for a matching call and 0 otherwise. One hide and show together must
    // set the trigger twice.
    for (const auto& call : animator->Calls()) idles += call.what == "SetTrigger" && call.name == "Idle";
    EXPECT_EQ(idles, 2);
    rig.Step();
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));  // used up, not left to cut the next press short
}

TEST_F(ButtonTest, OnlyALabelThatIsJustPlayBreathes) {
    struct Case {
        const char* label;
        bool breathes;
    };
    // White space around the word is ignored, but the rest must match whole and in the same case:
    // "Play now" and "play" stay still.
    for (const Case& c : {Case{" Play ", true}, Case{"\tPlay\n", true}, Case{"Play now", false}, Case{"play", false}}) {
        SCOPED_TRACE(c.label);
        AnimatedButton* b = Button("b", {300, 300});
        Label(b, c.label);
        rig.Step(31);  // half a second into the first half of the pulse
        const float x = b->GetGameObject()->LocalScale().x;
        if (c.breathes) {
            // Halfway up, the scale must lie clearly between rest at 1 and the peak of 1.1.
            EXPECT_GT(x, 1.02f);
            EXPECT_LT(x, 1.1f);
            // The pulse and the animator both drive the object's scale, so the animator is
            // switched off while the button breathes. Other labels leave it on.
            EXPECT_FALSE(b->GetComponent<engine::Animator>()->Enabled());
        } else {
            EXPECT_FLOAT_EQ(x, 1.0f);
            EXPECT_TRUE(b->GetComponent<engine::Animator>()->Enabled());
        }
        rig.World().Destroy(b->GetGameObject());
        rig.Step();
    }
}

TEST_F(ButtonTest, BreathingGoesOnUntilAPressAndStopsAtTheEndOfItsHalf) {
    AnimatedButton* b = Button("b", {300, 300});
    Label(b, "Play");
    rig.Step();
    // Each half lasts one second: up until 1 s, down until 2 s, up again until 3 s. At 2.5 s the
    // scale is therefore midway through a rise.
    rig.StepSeconds(2.5);  // into the third half: on its way up again
    EXPECT_GT(b->GetGameObject()->LocalScale().x, 1.02f);
    Tap(b);
    // The half under way ends about 0.5 s after the tap, so after 1.5 s the scale has to be at
    // rest at whatever value that half ended on.
    rig.StepSeconds(1.5);
    const float settled = b->GetGameObject()->LocalScale().x;
    // A full pulse takes two seconds, so a gap of 1.5 s would show a different scale if it were
    // still running.
    rig.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(b->GetGameObject()->LocalScale().x, settled);
}

TEST_F(ButtonTest, TheHelpButtonBreathesThroughPresses) {
    auto* help = Button<Vorrendal::HelpButtonAnimation>("help", {300, 300});
    // No label is added: this button breathes without the "Play" text that the others need.
    rig.Step(31);
    const float before = help->GetGameObject()->LocalScale().x;
    EXPECT_GT(before, 1.02f);
    EXPECT_EQ(help->animator.Get(), help->GetComponent<engine::Animator>());
    Tap(help);
    rig.StepSeconds(0.2);
    EXPECT_EQ(Log(help).click.size(), 1u);
    // Long after the press it still moves between rest and 1.1.
    float low = 2, high = 0;
    // 150 frames are about 2.5 s, more than one full pulse, so both the low and the high end must
    // turn up among the samples.
    for (int i = 0; i < 150; ++i) {
        rig.Step();
        const float x = help->GetGameObject()->LocalScale().x;
        low = std::min(low, x), high = std::max(high, x);
    }
    EXPECT_LT(low, 1.02f);
    EXPECT_GT(high, 1.08f);
    // The small margin allows for float rounding at the peak.
    EXPECT_LE(high, 1.1f + 1e-4f);
}

TEST_F(ButtonTest, TheStandardButtonSharesTheGlobalGuard) {
    GameObject* o = Box("safe", {700, 300});
    // This button has its own click event and is not made through Button, so it has no log and is
    // counted by hand.
    auto* safe = o->AddComponent<Vorrendal::SimultaneousSafeButton>();
    int safeClicks = 0;
    safe->OnClick().Add([&] { ++safeClicks; });
    AnimatedButton* game = Button("game", {300, 300});
    rig.Step();

    Tap(game);
    Tap(safe);
    EXPECT_EQ(safeClicks, 0);  // refused while a game button's press is guarded
    rig.StepSeconds(0.6);
    Tap(safe, 1);  // a right click does nothing, so it blocks nothing
    // This is the game button's second accepted press. It comes right after the right click on the
    // other button, so it would be refused if that click had started a guard.
    Tap(game);
    EXPECT_EQ(Log(game).pre.size(), 2u);
    rig.StepSeconds(0.6);
    Tap(safe);
    // Of the three taps on this button, the first was refused by the guard and the second was a
    // right click, so just the last one counts.
    EXPECT_EQ(safeClicks, 1);
    Tap(game);  // and its own click guards the game's buttons
    EXPECT_EQ(Log(game).pre.size(), 2u);
}

TEST_F(ButtonTest, ATabShowsItsSelectionInSpriteAndLabelColour) {
    GameObject* o = Box("tab", {300, 300});
    auto* tab = o->AddComponent<Vorrendal::ButtonTab>();
    tab->imgButton = o->GetComponent<engine::ui::Image>();
    tab->txtTab = rig.World().CreateObject("caption", o)->AddComponent<engine::ui::Text>();
    tab->refSelected = "ui/tab/on";
    tab->refUnselected = "ui/tab/off";
    struct Case {
        bool selected;
        const char* sprite;
        engine::Color color;
    };
    // The tab goes on, off and on again, so the last case shows that selecting it restores both
    // the sprite and the white label after the unselected look.
    for (const Case& c : {Case{true, "ui/tab/on", {1, 1, 1, 1}}, Case{false, "ui/tab/off", {0.86f, 0.83f, 0.984f, 1}},
                          Case{true, "ui/tab/on", {1, 1, 1, 1}}}) {
        // The same name sets the state when given a value and reads it back when called without
        // one.
        tab->selected(c.selected);
        EXPECT_EQ(tab->selected(), c.selected);
        EXPECT_EQ(tab->imgButton->Sprite(), c.sprite);
        EXPECT_EQ(tab->txtTab->GetColor(), c.color);
    }
}

TEST_F(ButtonTest, TheSpriteSwapperFlipsBetweenItsTwoSprites) {
    GameObject* o = Box("switch", {300, 300});
    auto* image = o->GetComponent<engine::ui::Image>();
    image->SetSprite("ui/other");
    auto* swapper = o->AddComponent<Vorrendal::SpriteSwapper>();
    swapper->enabledSprite = "ui/sound/on";
    swapper->disabledSprite = "ui/sound/off";
    swapper->SwapSprite();  // from neither of its sprites: to the enabled one
    EXPECT_EQ(image->Sprite(), "ui/sound/on");
    swapper->SwapSprite();
    EXPECT_EQ(image->Sprite(), "ui/sound/off");
    swapper->SwapSprite();
    EXPECT_EQ(image->Sprite(), "ui/sound/on");
    // SetEnabled chooses by its argument instead of flipping, so false gives the disabled sprite
    // and true the enabled one.
    swapper->SetEnabled(false);
    EXPECT_EQ(image->Sprite(), "ui/sound/off");
    swapper->SetEnabled(true);
    EXPECT_EQ(image->Sprite(), "ui/sound/on");
}

TEST(UpdateVisibilityTest, FollowsWhetherAnyCameraDrawsTheRenderer) {
    TestRig rig;
    // The headless backend lets cameras draw without a window, and a renderer has to be drawn for
    // its visibility to change.
    engine::RenderSystem::Attach(rig.World(), std::make_unique<engine::HeadlessBackend>());
    GameObject* eye = rig.World().CreateObject("camera");
    eye->SetPosition({0, 0, -10});
    eye->AddComponent<engine::Camera>()->SetOrthographicSize(9.6f);
    GameObject* o = rig.World().CreateObject("thing");
    o->AddComponent<engine::SpriteRenderer>()->SetSprite("circle");
    auto* flag = o->AddComponent<Vorrendal::UpdateVisibility>();
    // Nothing has been drawn yet, so the flag starts out false even though the object stands in
    // front of the camera.
    EXPECT_FALSE(flag->Visible());
    rig.Step();
    EXPECT_TRUE(flag->Visible());
    // Moves the object far to the side of the camera's view. One step is enough for the flag to
    // follow, both here and on the way back.
    o->SetPosition({50, 0, 0});
    rig.Step();
    EXPECT_FALSE(flag->Visible());
    o->SetPosition({0, 0, 0});
    rig.Step();
    EXPECT_TRUE(flag->Visible());
    // The render system is attached through a static call, so it is detached while the rig's world
    // still exists. The checks above are EXPECTs, which do not return early, so a failed one still
    // reaches this line.
    engine::RenderSystem::Detach();
}

}  // namespace
