// The UI on the SDL2 back ends in a real window under Xvfb: an overlay canvas with a sliced panel,
// a two-line text with one bold word and a green button, drawn, read back and saved as a PNG,
// checked point by point, then clicked through SDL's own mouse events.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/TestSprites.h"
#include "tests/support/WindowRig.h"

namespace {

using engine::GameObject;
using engine::Rgba8;
using engine::Vec2;
using testing_support::WindowRig;

const engine::Color kBackground{0.10f, 0.12f, 0.22f, 1};

int Distance(Rgba8 a, Rgba8 b) { return WindowRig::ColourDistance(a, b); }
std::string Show(Rgba8 c) { return WindowRig::Show(c); }

// A rect centred in its parent, moved by `offset`, in canvas units (logical pixels at 1080 x 1920).
GameObject* Box(engine::World& world, const char* name, GameObject* parent, Vec2 offset, Vec2 size) {
    GameObject* o = world.CreateObject(name, parent);
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition(offset);
    rect->SetSizeDelta(size);
    return o;
}

struct Scene {
    engine::ui::Text* text = nullptr;
    engine::ui::Button* button = nullptr;
};

// The panel spans x 110..970, y 930..1490 of the logical screen, the text x 160..920,
// y 1170..1370 inside it, and the button x 300..780, y 480..640.
Scene BuildScene(engine::World& world) {
    render_test::RegisterTestSprites();
    GameObject* eye = world.CreateObject("camera");
    eye->SetPosition({0, 0, -10});
    eye->AddComponent<engine::Camera>()->SetClearColor(kBackground);

    GameObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    canvas->AddComponent<engine::ui::RectTransform>();

    GameObject* panel = Box(world, "panel", canvas, {0, 250}, {860, 560});
    auto* panelImage = panel->AddComponent<engine::ui::Image>();
    panelImage->SetSprite(render_test::kPanel);
    panelImage->SetType(engine::ui::ImageType::Sliced);

    Scene scene;
    GameObject* label = Box(world, "label", panel, {0, 60}, {760, 200});
    scene.text = label->AddComponent<engine::ui::Text>();
    scene.text->SetText("Two lines, and\none <b>bold</b> word");
    scene.text->SetFontSize(56);
    scene.text->SetColor({0.12f, 0.08f, 0.08f, 1});
    scene.text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);

    GameObject* button = Box(world, "button", canvas, {0, -400}, {480, 160});
    auto* buttonImage = button->AddComponent<engine::ui::Image>();
    buttonImage->SetSprite(render_test::kButton);
    buttonImage->SetType(engine::ui::ImageType::Sliced);
    scene.button = button->AddComponent<engine::ui::Button>();
    return scene;
}

TEST(UiWindowTest, APanelWithTextAndAButtonDrawInTheirColoursAndTheButtonTakesAClick) {
    if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    WindowRig rig;
    ASSERT_TRUE(rig.IsOpen());
    const Scene scene = BuildScene(rig.World());
    int clicks = 0;
    scene.button->OnClick().Add([&clicks] { ++clicks; });

    rig.Step(3);
    EXPECT_FALSE(rig.SavePng("ui_panel_" + rig.DriverName()).empty()) << "saving the captured frame";
    const std::optional<engine::Image> frame = rig.CaptureFrame();
    ASSERT_TRUE(frame);

    EXPECT_GT(WindowRig::DistinctColours(*frame, 5), 20u) << "the frame is (nearly) one colour";

    const Rgba8 background = Rgba8::From(kBackground);
    const Rgba8 panel = WindowRig::SlicedMiddle(render_test::kPanel);
    const Rgba8 green = WindowRig::SlicedMiddle(render_test::kButton);
    // What a player would call them, so a painter gone wrong is not simply copied.
    ASSERT_GT(std::min({panel.r, panel.g, panel.b}), 180) << "the panel is light: " << Show(panel);
    ASSERT_GT(green.g, std::max(green.r, green.b) + 60) << "the button is green: " << Show(green);

    WindowRig::ExpectColours(*frame, {
                                         {"panel, below the text", {540, 1040}, panel, 12},
                                         {"panel, left of the text", {130, 1270}, panel, 12},
                                         {"button, lower middle", {540, 530}, green, 12},
                                         {"button, left of the middle", {340, 530}, green, 12},
                                         {"background below the button", {540, 200}, background, 3},
                                         {"background beside the panel", {60, 1200}, background, 3},
                                         {"background between panel and button", {540, 800}, background, 3},
                                     });

    // Ink of the text on both of its lines: dark pixels in the upper and the lower half of its box.
    const auto inkIn = [&](float bottom, float top) {
        int ink = 0;
        for (float y = bottom; y < top; y += 2)
            for (float x = 160; x < 920; x += 2)
                if (Distance(WindowRig::PixelAt(*frame, {x, y}), panel) > 80) ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(1270, 1370), 50) << "the first line";
    EXPECT_GT(inkIn(1170, 1270), 50) << "the second line";
    EXPECT_EQ(inkIn(940, 1100), 0) << "no ink outside the text";
    const int rasters = scene.text->RasterCount();
    EXPECT_GE(rasters, 1);

    // A click on the panel and one on the background do nothing; one on the button clicks it.
    const uint64_t f = rig.NextFrame();
    rig.Script().Hold(f, f + 2, {540, 1040}).Hold(f + 4, f + 6, {540, 200}).Hold(f + 8, f + 10, {540, 560});
    rig.Step(7);
    EXPECT_EQ(clicks, 0);
    rig.Step(6);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene.text->RasterCount(), rasters) << "an unchanged text is not rasterised again";
}

}  // namespace
