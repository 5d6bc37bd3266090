// A screen in a real window under Xvfb: a button opens the alert over the dimmed screen, its OK
// closes it, and once the popup is gone the screen shows undimmed. Both frames are saved as PNG
// and checked at points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/AlertPopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/BaseScreen.h"
#include "game/frame/PopupLayout.h"
#include "tests/support/WindowRig.h"

namespace {

using engine::GameObject;
using engine::Rgba8;
using engine::Vec2;
using testing_support::WindowRig;
using Vorrendal::AlertPopup;

const engine::Color kBackground{0.20f, 0.60f, 0.90f, 1};

Rgba8 Scaled(Rgba8 c, float k) {
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::lround(v * k)); };
    return {f(c.r), f(c.g), f(c.b), 255};
}

TEST(PopupWindowTest, TheAlertOpensOverADimmedScreenAndClosesOnOk) {
    if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    WindowRig rig;
    ASSERT_TRUE(rig.IsOpen());
    engine::World& world = rig.World();
    // The flag belongs to the class, so a value set by an earlier test in the same process would
    // still be there.
    Vorrendal::AnimatedButton::FirstButtonPressed = false;

    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    auto* canvasComponent = canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    GameObject* background = world.CreateObject("Background", canvas);
    auto* rect = background->AddComponent<engine::ui::RectTransform>();
    // Opposite corner anchors and a zero size delta stretch the image over the whole canvas, which
    // the sample points near the screen's edges rely on.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* backgroundImage = background->AddComponent<engine::ui::Image>();
    backgroundImage->SetColor(kBackground);
    backgroundImage->SetRaycastTarget(false);
    // The screen's button: x 300..780, y 220..380 of the logical screen.
    Vorrendal::AnimatedButton* open =
        Vorrendal::PopupLayout::MakeButton(canvas, "OpenButton", "Open", "ui/button/blue", {0, -660}, {480, 160});
    auto* screen = world.CreateObject("Screen")->AddComponent<Vorrendal::BaseScreen>();
    screen->Canvas = canvasComponent;
    AlertPopup* alert = nullptr;
    // The handlers hold references to locals of this test, so the button may be clicked only while
    // the body runs. alert stays null until the popup's setup callback hands the popup over.
    open->onClick.Add([&] {
        screen->OpenPopup<AlertPopup>(AlertPopup::kTemplatePath, [&](AlertPopup& a) {
            a.SetText("Hello from the window!");
            alert = &a;
        });
    });
    rig.Step(3);

    // Presses the centre of the screen's button, halfway between x 300 and 780 and between y 220
    // and 380.
    rig.Script().Hold(rig.NextFrame(), rig.NextFrame() + 2, {540, 300});
    rig.StepSeconds(1.0);  // the click, the open, the panel's fade and the opening animation
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(screen->HasOpenPopups());
    EXPECT_FALSE(rig.SavePng("popup_open_" + rig.DriverName()).empty());
    const std::optional<engine::Image> opened = rig.CaptureFrame();
    ASSERT_TRUE(opened);

    const Rgba8 blue = Rgba8::From(kBackground);
    const Rgba8 dimmed = Scaled(blue, 0.25f);
    const Rgba8 panel = WindowRig::SlicedMiddle("ui/panel");
    const Rgba8 green = WindowRig::SlicedMiddle("ui/button/green");
    // The expected colours come from the art itself, so these guards first make sure they can be
    // told apart: the dimmed background has no channel above about 58, a light panel has all three
    // above 180.
    ASSERT_GT(std::min({panel.r, panel.g, panel.b}), 180) << "the panel is light: " << WindowRig::Show(panel);
    ASSERT_GT(green.g, std::max(green.r, green.b) + 60) << "the button is green: " << WindowRig::Show(green);
    // The alert's frame spans x 110..970, y 650..1270; its OK button x 360..720, y 715..845.
    WindowRig::ExpectColours(*opened, {
                                          {"background below the popup", {540, 100}, dimmed, 6},
                                          {"background above the popup", {540, 1700}, dimmed, 6},
                                          {"background beside the popup", {50, 960}, dimmed, 6},
                                          {"the frame, left of the OK button", {250, 780}, panel, 12},
                                          {"the frame, below the message", {540, 900}, panel, 12},
                                          {"the OK button, left of its caption", {400, 760}, green, 12},
                                      });
    // This point is outside the frame, which starts at y 650, so the dimming has to reach it. The
    // exact factor is checked on the plain background; here a clear distance from the undimmed art
    // is enough.
    const Rgba8 screenButton = WindowRig::PixelAt(*opened, {540, 300});
    EXPECT_GT(WindowRig::ColourDistance(screenButton, WindowRig::SlicedMiddle("ui/button/blue")), 40)
        << "the screen's own button is dimmed too";

    // Taken while the alert is alive: the reference turns false once the object is destroyed,
    // whereas the raw pointer would just dangle.
    const engine::Ref<GameObject> popupObject(alert->GetGameObject());
    rig.Script().Hold(rig.NextFrame(), rig.NextFrame() + 2, {540, 780});
    // Short enough that the closing alert still exists, since the next line dereferences it. The
    // further 0.6 seconds then carry it past its destruction.
    rig.StepSeconds(0.2);
    EXPECT_TRUE(alert->closing()) << "OK closes it";
    rig.StepSeconds(0.6);
    ASSERT_FALSE(popupObject) << "destroyed half a second after the close";
    EXPECT_FALSE(rig.SavePng("popup_closed_" + rig.DriverName()).empty());
    const std::optional<engine::Image> closed = rig.CaptureFrame();
    ASSERT_TRUE(closed);
    WindowRig::ExpectColours(*closed, {
                                          {"background below", {540, 100}, blue, 3},
                                          {"background where the frame was", {250, 780}, blue, 3},
                                          {"background where the message was", {540, 1050}, blue, 3},
                                          {"background above", {540, 1700}, blue, 3},
                                      });
    // An inactive panel and a fully transparent one look alike in the picture, so the state is
    // read directly.
    EXPECT_FALSE(screen->Panel()->ActiveSelf());
}

}  // namespace
