// The screen's popup stack: the road of an open over frames, the parent test, load order, the
// dimming panel's place and alpha, closing top first, destruction, and bad templates.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/frame/OnlineEvents.h"
#include "tests/game/frame/ScreenFixture.h"

namespace {

using namespace screen_test;
using engine::LogLevel;
using Vorrendal::BaseScreen;
using Vorrendal::OnlineEvents;
using Vorrendal::Popup;

using StringList = std::vector<std::string>;

TEST_F(ScreenFixture, AnOpenRunsOverLaterFramesInItsFixedOrder) {
    const uint64_t openFrame = rig.Frame();
    // Both flags start at the opposite of what is expected, so a configure callback that never ran
    // would fail the checks below.
    bool wasOnStack = true;
    bool hadScreen = false;
    screen->OpenPopup<ProbePopup>(kProbe, [&](ProbePopup& p) {
        Note("configure");
        hadScreen = p.ParentScreen == screen;
        wasOnStack = screen->HasOpenPopups();
        p.OnOpen.Add([] {
            Note("open");
            // Raised here to show the handlers are bound by the time OnOpen comes.
            OnlineEvents::ESaveDataUpdated.Raise();
        });
    });
    EXPECT_EQ(World().FindObjectOfType<ProbePopup>(), nullptr) << "OpenPopup returns before anything is made";
    EXPECT_TRUE(journal.empty());

    rig.Step();  // the load completes and the popup is made, configured and pushed
    auto* popup = dynamic_cast<ProbePopup*>(screen->TopPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(rig.Frame(), openFrame + 1);
    // The first line lacks "with a screen", so ParentScreen was still null in OnCreated, although
    // configure already sees it. No "starting" line may appear yet, because the popup starts on
    // the next step.
    EXPECT_EQ(journal, (StringList{"ProbeA(Clone) created", "configure"}))
        << "created before its screen is set; configured before it starts";
    EXPECT_TRUE(hadScreen);
    EXPECT_FALSE(wasOnStack) << "the configure callback runs before the push";
    EXPECT_EQ(popup->GetGameObject()->Parent(), canvas->GetGameObject());
    EXPECT_EQ(CanvasChildren().back(), popup->GetGameObject()) << "placed as the canvas's last child";

    rig.Step();
    // "online" follows "open" because the event is raised inside the OnOpen handler, after its own
    // note. A handler bound later than OnOpen would leave that last line out.
    EXPECT_EQ(journal, (StringList{"ProbeA(Clone) created", "configure", "ProbeA(Clone) starting",
                                   "open", "ProbeA(Clone) online"}));
}

TEST_F(ScreenFixture, TheParentTestIsMadeOnceBeforeAnythingLoads) {
    struct Case {
        const char* name;
        const char* below;  // template already open, or null
        bool belowClosing;
        const std::type_info* parent;
        bool opens;
    };
    // With a parent type given, an open goes ahead only if the top popup is of exactly that type
    // and not closing. DerivedProbe on top therefore refuses a parent of ProbePopup, and an empty
    // stack refuses every parent type. A null parent skips the test.
    const Case cases[] = {
        {"empty stack", nullptr, false, &typeid(ProbePopup), false},
        {"top of another type", kProbe, false, &typeid(DerivedProbe), false},
        {"top of a subclass of the type", kDerivedProbe, false, &typeid(ProbePopup), false},
        {"top closing", kProbe, true, &typeid(ProbePopup), false},
        {"top of exactly the type", kProbe, false, &typeid(ProbePopup), true},
        {"no parent type", nullptr, false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popup* below = c.below ? Open<Popup>(c.below) : nullptr;
        if (c.below) {
            ASSERT_NE(below, nullptr);
        }
        // The flag is set directly because Close would also take the popup off the stack, which
        // would turn this case into the empty one.
        if (below && c.belowClosing) below->SetClosingFlag();
        rig.ClearLogs();
        // An unknown path shows whether a load was tried: a load of it would log an error.
        screen->OpenPopup<ProbePopup>(c.opens ? kProbeB : kMissing, {}, c.parent);
        // A load takes one frame, so three steps leave time for a load that should not have been
        // tried to fail and log.
        rig.Step(3);
        EXPECT_EQ(rig.CountLogs(LogLevel::Error), 0);
        // A refused open leaves the earlier popup on top, so a non-null top alone does not prove
        // that something opened.
        const bool opened = screen->TopPopup() && screen->TopPopup() != below;
        EXPECT_EQ(opened, c.opens);
        // Clear the stack for the next case.
        while (Popup* top = screen->TopPopup()) {
            // This goes through the screen because a popup whose closing flag is set refuses its
            // own Close. The loop ends only if ClosePopup removes the popup even then.
            screen->ClosePopup(top);
            World().Destroy(top->GetGameObject());
        }
        rig.Step();
    }
}

TEST_F(ScreenFixture, TwoOpensOpenInTheOrderTheirLoadsFinish) {
    rig.HoldAsyncLoads();
    screen->OpenPopup<ProbePopup>(kProbe);
    screen->OpenPopup<ProbePopup>(kProbeB);
    // Without the hold one step would have been enough to open both, so the empty stack shows that
    // the loads are really waiting.
    rig.Step(2);
    EXPECT_FALSE(screen->HasOpenPopups());
    World().ReleaseAsyncLoads(kProbeB);
    rig.Step(2);
    World().ReleaseAsyncLoads(kProbe);
    rig.Step(2);
    ASSERT_EQ(screen->CurrentPopups.size(), 2u);
    EXPECT_EQ(screen->CurrentPopups[0]->GetGameObject()->Name(), "ProbeB(Clone)");
    EXPECT_EQ(screen->CurrentPopups[1]->GetGameObject()->Name(), "ProbeA(Clone)");
    // Under the canvas the order is now background 0, ProbeB 1, panel 2, ProbeA 3, which gives the
    // difference of two. The request order was ProbeA first, so the stack follows the loads and
    // not the calls.
    EXPECT_EQ(IndexOf(screen->CurrentPopups[1].Get()), IndexOf(screen->CurrentPopups[0].Get()) + 2)
        << "the later one sits above, the panel between them";
}

TEST_F(ScreenFixture, OneTemplateMayBeOpenTwice) {
    screen->OpenPopup<ProbePopup>(kProbe);
    // The second request comes before the first has loaded, and neither replaces the other. One
    // step brings both onto the stack.
    screen->OpenPopup<ProbePopup>(kProbe);
    rig.Step();
    EXPECT_EQ(screen->CurrentPopups.size(), 2u);
}

TEST_F(ScreenFixture, APopupClosedByItsOwnConfigureIsNeverPushed) {
    int configured = 0;
    bool closed = false;
    screen->OpenPopup<ProbePopup>(kProbe, [&](ProbePopup& p) {
        ++configured;
        // The callback runs before the push, so the screen has to notice afterwards that the popup
        // is closing, and then neither push it nor show the panel. The second step gives the
        // object time to be destroyed.
        p.Close(closed);
    });
    rig.Step(2);
    EXPECT_EQ(configured, 1);
    EXPECT_TRUE(closed) << "nothing is open yet, so its own close goes through";
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_EQ(World().FindObjectOfType<ProbePopup>(), nullptr);
}

TEST_F(ScreenFixture, ThePanelFadesToThreeQuartersOverAFifthOfASecond) {
    ASSERT_NE(Panel(), nullptr) << "made when the screen starts";
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_EQ(Panel()->Name(), "Panel");
    EXPECT_EQ(PanelAlpha(), 0.0f);

    Open(kProbe);
    EXPECT_TRUE(Panel()->ActiveInHierarchy());
    std::vector<float> alphas;
    // At 60 frames a second the fade of 0.2 s takes 12 steps. alphas[5] is read after 6 steps, at
    // 0.1 s, and alphas[11] after 12, at 0.2 s. The wide bounds at the half-way point leave the
    // shape of the curve open, and the last two steps check that the alpha stays put.
    for (int i = 0; i < 14; ++i) {
        rig.Step();
        alphas.push_back(PanelAlpha());
    }
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]) << "frame " << i;
    EXPECT_GT(alphas[0], 0.0f);
    EXPECT_GT(alphas[5], 0.2f);
    EXPECT_LT(alphas[5], 0.7f) << "half way through the fade";
    EXPECT_LT(alphas[10], 0.75f);
    EXPECT_FLOAT_EQ(alphas[11], 0.75f) << "there at 0.2 s";
    EXPECT_FLOAT_EQ(alphas.back(), 0.75f);
}

TEST_F(ScreenFixture, ThePanelKeepsItsAlphaBetweenOpens) {
    struct Case {
        const char* name;
        bool fadeFirst;  // a faded open and close before the one looked at
        bool withPanel;
        float alphaAtOnce;
    };
    const Case cases[] = {
        {"a fade after a first fade shows 0.75 at once", true, true, 0.75f},
        {"no fade after a first fade shows 0.75", true, false, 0.75f},
        {"no fade on a fresh screen shows 0", false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fadeFirst) {
            Popup* first = Open<Popup>(kProbe);
            rig.StepSeconds(0.5);
            first->Close();
            rig.Step();
            EXPECT_FALSE(Panel()->ActiveSelf()) << "hidden when the stack empties";
            EXPECT_FLOAT_EQ(PanelAlpha(), 0.75f) << "never faded back";
        }
        // withPanel decides only whether the alpha is faded. The panel becomes active either way,
        // so without a fade it shows whatever alpha the last fade left, or 0 if there was none.
        Popup* popup = Open<Popup>(kProbe, c.withPanel);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(Panel()->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(PanelAlpha(), c.alphaAtOnce);
        // Half a second is longer than the whole fade, so a fade started by mistake would have
        // changed the alpha by now.
        rig.StepSeconds(0.5);
        EXPECT_FLOAT_EQ(PanelAlpha(), c.alphaAtOnce);
        popup->Close();
        rig.Step();
        // Each case on a fresh screen.
        World().Destroy(screen->GetGameObject());
        // The panel sits under the canvas and not under the screen's object, so it gets its own
        // Destroy. A leftover panel would carry its old alpha and place into the next case.
        World().Destroy(Panel());
        rig.Step();
        screen = World().CreateObject("Screen")->AddComponent<BaseScreen>();
        // Set before the step, since the new screen starts and makes its panel there.
        screen->Canvas = canvas;
        rig.Step();
    }
}

TEST_F(ScreenFixture, ThePanelSitsDirectlyBelowTheTopPopup) {
    Popup* a = Open<Popup>(kProbe);
    ASSERT_NE(a, nullptr);
    // After the first open the order is background 0, panel 1, a 2. The second open puts b last
    // and lifts the panel over a: background 0, a 1, panel 2, b 3.
    EXPECT_EQ(IndexOf(a), Panel()->SiblingIndex() + 1);
    EXPECT_EQ(IndexOf(background->GetComponent<engine::ui::Image>()), 0) << "the background stays under both";
    Popup* b = Open<Popup>(kAnimatedProbe);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(IndexOf(b), Panel()->SiblingIndex() + 1);
    EXPECT_LT(IndexOf(a), Panel()->SiblingIndex());
    EXPECT_EQ(Stack(), (std::vector<Popup*>{a, b}));
}

TEST_F(ScreenFixture, ClosingTheTopMovesThePanelBelowTheNewTopWhereverItWas) {
    struct Case {
        const char* name;
        bool raiseA;  // A moved above B's panel before B closes, so the panel starts below A
    };
    const Case cases[] = {{"panel above A", false}, {"panel below A", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popup* a = Open<Popup>(kProbe);
        Popup* b = Open<Popup>(kAnimatedProbe);
        ASSERT_TRUE(a && b);
        // The order goes from background, A, panel, B to background, panel, B, A. Moving the panel
        // up to A then takes care: lifting it out shifts A from 3 to 2, so reusing A's old index
        // would put the panel above A.
        if (c.raiseA) a->GetGameObject()->SetAsLastSibling();
        rig.ClearLogs();
        b->Close();
        // B leaves the stack within the Close call, while its object lives on to play the
        // animation. The panel moves at once too, without waiting for B to go.
        EXPECT_EQ(Stack(), (std::vector<Popup*>{a}));
        EXPECT_EQ(IndexOf(a), Panel()->SiblingIndex() + 1);
        EXPECT_TRUE(Panel()->ActiveSelf());
        std::string expected = "Panel going behind: ProbeA(Clone) (";
        expected += engine::FullTypeName(typeid(ProbePopup));
        expected += ")";
        EXPECT_EQ(rig.CountLogs(LogLevel::Info, expected), 1);
        const engine::Ref<engine::GameObject> bObject(b->GetGameObject());
        // Checked only when A was not raised, because a raised A is drawn above B from the start.
        if (!c.raiseA) {
            rig.StepSeconds(0.4);
            ASSERT_TRUE(Alive(bObject)) << "B plays its close";
            EXPECT_GT(bObject->SiblingIndex(), IndexOf(a)) << "B is still drawn above A and the panel";
        }
        rig.StepSeconds(0.6);
        EXPECT_FALSE(Alive(bObject));
        a->Close();
        rig.Step();
        EXPECT_FALSE(Panel()->ActiveSelf());
    }
}

TEST_F(ScreenFixture, OnlyTheTopPopupCloses) {
    auto* a = Open<ProbePopup>(kProbe);
    auto* b = Open<ProbePopup>(kProbeB);
    ASSERT_TRUE(a && b);
    bool closed = true;
    a->Close(closed);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(a->closing());
    EXPECT_EQ(a->closes, 0);
    EXPECT_EQ(Stack(), (std::vector<Popup*>{a, b}));
    EXPECT_FALSE(screen->isPopupOnTop(a));
    EXPECT_TRUE(screen->isPopupOnTop(b));

    screen->CloseCurrentPopup();
    // No step may come between here and the end of the test: a popup without an animator is gone
    // one step after its close, and both are still read.
    EXPECT_TRUE(b->closing());
    EXPECT_EQ(Stack(), (std::vector<Popup*>{a}));
    a->Close(closed);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(screen->isPopupOnTop(a)) << "anything counts as on top of an empty stack";
}

TEST_F(ScreenFixture, CloseCurrentPopupOnAnEmptyStackOnlyWarns) {
    screen->CloseCurrentPopup();
    EXPECT_EQ(rig.CountLogs(LogLevel::Warning, "CloseCurrentPopup with no popup open"), 1);
    EXPECT_FALSE(Panel()->ActiveSelf());
}

// How often the popup's animator was told to play "Close".
int ClosePlays(const Popup& popup) {
    int plays = 0;
    // The popup must have an animator, which a plain kProbe popup does not. The count covers its
    // whole recorded life, not just the time since the last check.
    for (const auto& call : popup.animator()->Calls())
        if (call.what == "Play" && call.name == Popup::kCloseState) ++plays;
    return plays;
}

// A popup placed without a screen: made from its template straight under the canvas.
ProbePopup* PlaceWithoutScreen(testing_support::TestRig& rig, engine::ui::Canvas* canvas, const char* path) {
    // Going round OpenPopup leaves ParentScreen empty, pushes nothing and does not touch the
    // panel. The step lets the popup start before a test closes it.
    engine::GameObject* o = engine::Templates::Load(path).Instantiate(canvas->GetGameObject());
    rig.Step();
    return o ? o->GetComponent<ProbePopup>() : nullptr;
}

TEST_F(ScreenFixture, AClosedPopupIsDestroyedAfterItsAnimationOrAtOnce) {
    struct Case {
        const char* name;
        const char* path;
        bool withScreen;
        double aliveAfter;  // seconds after the close it still exists (negative: none)
        double goneAfter;
    };
    // The two times bracket the end of the close animation: the object still exists after 0.45 s
    // and is gone by 0.55 s. Without an animator it has to be gone after a single frame, 1/60 s.
    const Case cases[] = {
        {"animated, on a screen", kAnimatedProbe, true, 0.45, 0.55},
        {"animated, without a screen", kAnimatedProbe, false, 0.45, 0.55},
        {"no animator, on a screen", kProbe, true, -1, 1.0 / 60},
        {"no animator, without a screen", kProbe, false, -1, 1.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbePopup* popup = c.withScreen ? Open<ProbePopup>(c.path) : PlaceWithoutScreen(rig, canvas, c.path);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ParentScreen.IsEmpty(), !c.withScreen);
        // The popup pointer must not be used once the object is destroyed, so its end is watched
        // through a Ref.
        const engine::Ref<engine::GameObject> object(popup->GetGameObject());
        bool closed = false;
        popup->Close(closed);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(popup->closing());
        EXPECT_EQ(popup->closes, 1);
        if (auto* anim = popup->animator()) {
            EXPECT_EQ(anim->CurrentStateName(), "Close");
        }
        double stepped = 0;
        if (c.aliveAfter > 0) {
            rig.StepSeconds(c.aliveAfter);
            stepped = c.aliveAfter;
            EXPECT_TRUE(Alive(object));
        }
        // Steps only what is left: 0.55 - 0.45 = 0.10 s for an animated popup, or the full single
        // frame when nothing was stepped before.
        rig.StepSeconds(c.goneAfter - stepped);
        EXPECT_FALSE(Alive(object));
    }
}

TEST_F(ScreenFixture, ARepeatedCloseDoesNothing) {
    for (bool withScreen : {true, false}) {
        SCOPED_TRACE(withScreen ? "on a screen" : "without a screen");
        ProbePopup* popup =
            withScreen ? Open<ProbePopup>(kAnimatedProbe) : PlaceWithoutScreen(rig, canvas, kAnimatedProbe);
        ASSERT_NE(popup, nullptr);
        popup->Close();
        rig.Step();
        // The stack is empty now, so only the closing flag can refuse.
        bool closed = true;
        popup->Close(closed);
        EXPECT_FALSE(closed);
        rig.StepSeconds(0.2);
        popup->Close();
        EXPECT_EQ(popup->closes, 1);
        EXPECT_EQ(ClosePlays(*popup), 1);
        // Together with the earlier steps this is about 0.7 s after the first close, past the end
        // of the animation, so each round ends with its popup destroyed.
        rig.StepSeconds(0.5);
    }
    // One line from each of the two rounds. A refused close must not bring a second destruction.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Animated(Clone) destroyed"), 2);
}

TEST_F(ScreenFixture, AHeldTouchClosesAnOutsideTouchPopupOnce) {
    screen->OpenPopup<ProbePopup>(kAnimatedProbe, [](ProbePopup& p) { p.closeOnOutsideTouch = true; });
    // One step loads and pushes the popup, and the second starts it.
    rig.Step(2);
    auto* popup = dynamic_cast<ProbePopup*>(screen->TopPopup());
    ASSERT_NE(popup, nullptr);
    const engine::Ref<engine::GameObject> object(popup->GetGameObject());
    // Anywhere counts, the popup's own middle included.
    rig.Script().Hold(rig.NextFrame(), rig.NextFrame() + 50, {540, 960});
    // Twenty frames are about 0.33 s, so the close animation is still running and the touch is
    // still down. Every held frame could ask for a close again, yet only the first may count.
    rig.Step(20);
    ASSERT_TRUE(Alive(object));
    EXPECT_EQ(popup->closes, 1);
    EXPECT_EQ(ClosePlays(*popup), 1);
    rig.Step(40);
    EXPECT_FALSE(Alive(object));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Animated(Clone) destroyed"), 1);
    EXPECT_FALSE(Panel()->ActiveSelf());
}

TEST_F(ScreenFixture, ABadTemplateOpensNothingAndLeavesStackAndPanel) {
    struct Case {
        const char* name;
        const char* path;
        const char* rootName;  // what a made instance was called, or null
    };
    const Case cases[] = {
        {"no template", kMissing, nullptr},
        {"a root without the type", kNotAPopup, "NotAPopup(Clone)"},
    };
    Popup* below = Open<Popup>(kProbe);
    ASSERT_NE(below, nullptr);
    rig.StepSeconds(0.5);
    // Taken before the bad opens, since a successful one would move the panel above the popup that
    // is already there.
    const int panelIndex = Panel()->SiblingIndex();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.ClearLogs();
        screen->OpenPopup<ProbePopup>(c.path);
        rig.Step(2);
        std::string named = "'";
        named += c.path;
        named += "' as ";
        named += engine::FullTypeName(typeid(ProbePopup));
        EXPECT_EQ(rig.CountLogs(LogLevel::Error, named), 1);
        EXPECT_EQ(Stack(), (std::vector<Popup*>{below}));
        EXPECT_EQ(Panel()->SiblingIndex(), panelIndex);
        EXPECT_TRUE(Panel()->ActiveSelf());
        EXPECT_FLOAT_EQ(PanelAlpha(), 0.75f);
        if (c.rootName) {
            // This template does load, so an instance exists for a while before the missing
            // component is found. It must not stay behind in the world.
            EXPECT_EQ(World().Find(c.rootName), nullptr) << "the instance made is destroyed";
        }
    }
}

TEST_F(ScreenFixture, AnOpenPopupsPanelBlocksTouchesToWhatLiesBelowEvenWhenClear) {
    // A button filling the background; the probe popup has no graphic of its own.
    auto* button = background->AddComponent<engine::ui::Button>();
    background->GetComponent<engine::ui::Image>()->SetRaycastTarget(true);
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    auto tap = [&] {
        rig.Script().Press(rig.NextFrame(), {100, 100}).Release(rig.NextFrame() + 1, {100, 100});
        rig.Step(3);
    };
    // The first tap proves that the button can be reached, so an unchanged count later means the
    // panel took the touch.
    tap();
    EXPECT_EQ(clicks, 1);
    // Opened without a fade on a fresh screen, so the panel is active with alpha 0. It has to
    // block touches by being active, not by being visible.
    Popup* popup = Open<Popup>(kProbe, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(PanelAlpha(), 0.0f);
    tap();
    EXPECT_EQ(clicks, 1);
    popup->Close();
    rig.Step();
    // With the stack empty the panel is inactive again and the tap gets through, taking the count
    // from 1 to 2.
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScreenFixture, PopupsDieWithTheirSceneWithoutClosing) {
    auto* popup = Open<ProbePopup>(kProbe);
    ASSERT_NE(popup, nullptr);
    const engine::Ref<engine::GameObject> object(popup->GetGameObject());
    int closes = 0;
    // Counted in a local variable, because the popup's own counter cannot be read once the scene
    // change has destroyed it.
    popup->OnClose.Add([&] { ++closes; });
    engine::Scenes::Register("Tests.Elsewhere", [] {});
    World().LoadScene("Tests.Elsewhere");
    rig.Step();
    EXPECT_FALSE(Alive(object));
    EXPECT_EQ(closes, 0);
}

}  // namespace
