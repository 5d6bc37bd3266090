/*
 * Runs the layout and motion helpers on real objects in a test world and compares the resulting
 * sizes, scales, anchors and positions with values worked out by hand or measured from the label.
 * The fixture owns the rig and its world, builds canvases and rects, and resets the screen size
 * afterwards. Tests that set no size count on a 1080 x 1920 screen. When a helper acts is part of
 * what is tested: some results are read as soon as a scope closes or a parent changes, others
 * after a stepped frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/CanvasUtils.h"
#include "game/frame/HomeScreenImageScale.h"
#include "game/frame/NotchAvoider.h"
#include "game/frame/PanelScaler.h"
#include "game/frame/ResizeToText.h"
#include "game/frame/RoateAround.h"
#include "game/frame/RotationScript.h"
#include "tests/support/TestRig.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;
using testing_support::TestRig;
using namespace Vorrendal;

class Layout : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the rig and its world are still alive
    // here.
    void TearDown() override {
        // The size is set through shared screen state, so a test that changed it would otherwise
        // pass it on to the next one.
        engine::Screen::ResetSize();
        // Closes the faces the labels opened, so none is left open at exit.
        engine::ui::Fonts::SetFolder(engine::ui::Fonts::Folder());
    }

    engine::World& World() { return rig.World(); }

    GameObject* MakeCanvas(engine::ui::CanvasRenderMode mode = engine::ui::CanvasRenderMode::ScreenSpaceOverlay) {
        GameObject* canvas = World().CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>()->SetRenderMode(mode);
        canvas->AddComponent<RectTransform>();
        return canvas;
    }

    // The size given is a size delta. It equals the real size only while the two anchors coincide;
    // with stretched anchors it is added to the stretched part of the parent, so {0, -50} means
    // full width and 50 less than full height. A null parent leaves the rect at the root of the
    // world.
    RectTransform* MakeRect(const std::string& name, GameObject* parent, Vec2 size) {
        GameObject* o = World().CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        return rt;
    }

    TestRig rig;
};

// ---- PanelScaler ----

struct PanelCase {
    const char* name;
    int screenW, screenH;
    PanelScaleMode mode;
    float scale;
};

TEST_F(Layout, PanelScalerScalesToTheCanvasOnceItIsPlacedInOne) {
    // The scales are relative to 1080 x 1920: 540 / 1080 and 960 / 1920 both give 0.5. On the
    // short canvas the width ratio is 1 and the height ratio 0.5, which is why Both gives 0.5 and
    // Horizontal gives 1.
    const std::vector<PanelCase> cases = {
        {"narrow canvas, horizontal", 540, 1920, PanelScaleMode::Horizontal, 0.5f},
        {"short canvas, both takes the smaller", 1080, 960, PanelScaleMode::Both, 0.5f},
        {"short canvas, vertical", 1080, 960, PanelScaleMode::Vertical, 0.5f},
        {"short canvas, horizontal", 1080, 960, PanelScaleMode::Horizontal, 1.0f},
        {"narrow canvas, none", 540, 1920, PanelScaleMode::None, 1.0f},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        rig.SetScreen(c.screenW, c.screenH);
        GameObject* canvas = MakeCanvas();
        // A popup template: the panel sits directly under the template's root.
        RectTransform* root = MakeRect("Popup", nullptr, {1080, 1920});
        RectTransform* panel = MakeRect("Panel", root->GetGameObject(), {800, 600});
        // 0.7 is none of the expected results, so a scale that was left alone can be told from one
        // that was applied. It also shows that None writes 1 instead of keeping what was there.
        panel->GetGameObject()->SetLocalScale({0.7f, 0.7f, 0.7f});
        auto* scaler = panel->GetGameObject()->AddComponent<PanelScaler>();
        scaler->scaleMode = c.mode;
        scaler->applyPanelScale();
        EXPECT_FLOAT_EQ(panel->GetGameObject()->LocalScale().x, 0.7f) << "not inside a canvas yet";

        // No call to the scaler and no frame follows before the scale is read, so moving an
        // ancestor under a canvas has to be enough to trigger the scaling.
        root->GetGameObject()->SetParent(canvas);
        const engine::Vec3 s = panel->GetGameObject()->LocalScale();
        EXPECT_FLOAT_EQ(s.x, c.scale);
        EXPECT_FLOAT_EQ(s.y, c.scale);
        EXPECT_FLOAT_EQ(s.z, c.scale);
        World().Destroy(canvas);
        // Lets a frame pass after the destruction before the next case sets its own screen size
        // and canvas.
        rig.Step();
    }
}

// ---- NotchAvoider ----

TEST_F(Layout, NotchAvoiderLeavesAFullySafeScreenAlone) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel;
    {
        engine::World::ConstructionScope scope(World());
        panel = MakeRect("SafePanel", canvas, {0, -50});
        panel->SetAnchors({0, 0}, {1, 1});
        panel->GetGameObject()->AddComponent<NotchAvoider>();
    }
    EXPECT_EQ(panel->AnchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(panel->AnchorMax(), (Vec2{1, 1}));
    // The -50 survives, so the offset reset seen on a notched screen does not happen here.
    EXPECT_EQ(panel->SizeDelta(), (Vec2{0, -50}));
    EXPECT_EQ(rig.CountLogs("New safe area applied"), 0);
}

TEST_F(Layout, NotchAvoiderFitsThePanelToTheSafeAreaWhenCreatedOnly) {
    // The area runs from y = 60 to 60 + 1740 = 1800, which leaves 60 free at the bottom and 120 at
    // the top. Divided by the height of 1920, the anchors become 0.03125 and 0.9375. It has to be
    // set before the avoider is created, which is when it is read.
    rig.SetSafeArea({0, 60, 1080, 1740});
    GameObject* canvas = MakeCanvas();
    RectTransform* panel;
    NotchAvoider* avoider;
    {
        engine::World::ConstructionScope scope(World());
        panel = MakeRect("TopBar", canvas, {0, -50});
        panel->SetAnchors({0, 0}, {1, 1});
        avoider = panel->GetGameObject()->AddComponent<NotchAvoider>();
    }
    // Read right after the scope closes with no frame stepped, so the fitting must be finished by
    // then.
    EXPECT_FLOAT_EQ(panel->AnchorMin().x, 0);
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, 60.0f / 1920);
    EXPECT_FLOAT_EQ(panel->AnchorMax().x, 1);
    EXPECT_FLOAT_EQ(panel->AnchorMax().y, 1800.0f / 1920);
    // The -50 height delta had drawn the panel in from its anchors, so a zero here means the
    // offset was really cleared.
    EXPECT_FLOAT_EQ(panel->OffsetMax().y, 0) << "the top offset is reset on a notched screen";
    EXPECT_EQ(rig.CountLogs("New safe area applied to TopBar: x=0, y=60, w=1080, h=1740 on full extents w=1080, h=1920"),
              1);
    EXPECT_EQ(avoider->LastSafeArea, (engine::ScreenRect{0, 60, 1080, 1740}));

    // A later change is not followed by itself.
    rig.SetSafeArea({0, 0, 1080, 1800});
    rig.Step(5);
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, 60.0f / 1920);
    // Only the bottom edge moves: the new area starts at 0 and still ends at 1800.
    avoider->Refresh();
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, 0);
    EXPECT_FLOAT_EQ(panel->AnchorMax().y, 1800.0f / 1920);
    // The shorter text matches both messages, so the five frames before Refresh logged nothing
    // more.
    EXPECT_EQ(rig.CountLogs("New safe area applied to TopBar"), 2);
}

// ---- HomeScreenImageScale ----

TEST_F(Layout, HomeScreenImageKeepsItsShapeAndCoversTheCanvasWidth) {
    struct Case {
        int canvasW, canvasH;
        Vec2 image;
    };
    // The expected height is the canvas height in both cases. The width is 800 on the 600 wide
    // canvas, so the image hangs over the sides, and the canvas's own 1000 on the wider one.
    const std::vector<Case> cases = {{600, 1375, {800, 1375}}, {1000, 1375, {1000, 1375}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canvasW);
        rig.SetScreen(c.canvasW, c.canvasH);
        GameObject* canvas = MakeCanvas();
        RectTransform* image = MakeRect("Background", canvas, {10, 10});
        auto* scale = canvas->AddComponent<HomeScreenImageScale>();
        // Both references are set after the component is added, so it can use them only once the
        // frame below runs.
        scale->RTCanvas = canvas->GetComponent<RectTransform>();
        scale->RTImage = image;
        rig.Step();
        EXPECT_FLOAT_EQ(image->Rect().width, c.image.x);
        EXPECT_FLOAT_EQ(image->Rect().height, c.image.y);
        World().Destroy(canvas);
        rig.Step();
    }
}

// ---- ResizeToText ----

struct ResizeCase {
    const char* name;
    ResizeToText::Mode axes;
    // Counts only when the horizontal axis is controlled, and limits the text, not the box:
    // padding is added on top.
    float maxWidth;
    bool resizeLabel;
};

TEST_F(Layout, ResizeToTextFitsTheControlledAxesToTheTextAndKeepsTheOthers) {
    const std::vector<ResizeCase> cases = {
        {"vertical keeps the width", ResizeToText::Mode::Vertical, 1000, true},
        {"horizontal keeps the height", ResizeToText::Mode::Horizontal, 1000, true},
        {"both, width capped", ResizeToText::Mode::Both, 300, true},
        {"both, label left alone", ResizeToText::Mode::Both, 1000, false},
    };
    const Vec2 padding{20, 30};
    const Vec2 start{400, 100};
    const std::string text = "Match three bubbles of one colour to pop them all";
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas();
        RectTransform* box;
        engine::ui::Text* label;
        {
            // Text, font size, wrapping and the resizer's own fields are all in place before the
            // scope closes, so the resizer starts with its final settings.
            engine::World::ConstructionScope scope(World());
            box = MakeRect("Box", canvas, start);
            RectTransform* labelRect = MakeRect("Label", box->GetGameObject(), start);
            label = labelRect->GetGameObject()->AddComponent<engine::ui::Text>();
            label->SetText(text);
            label->SetFontSize(40);
            label->SetWrap(true);
            auto* resize = box->GetGameObject()->AddComponent<ResizeToText>();
            resize->Text = label;
            resize->Padding = padding;
            resize->ControlAxes = c.axes;
            resize->MaxSize.x = c.maxWidth;
            resize->ResizeTextObject = c.resizeLabel;
        }
        // Both is neither of the single modes, so it makes the two flags true.
        const bool horizontal = c.axes != ResizeToText::Mode::Vertical;
        const bool vertical = c.axes != ResizeToText::Mode::Horizontal;
        // What the box may hold: the limits on a controlled axis, the box less padding otherwise.
        const float maxX = horizontal ? c.maxWidth : start.x - padding.x;
        // For an axis that is not controlled this is the start size less padding: 400 - 20 = 380
        // wide, 100 - 30 = 70 high. A controlled height is passed as 0 and not clamped later,
        // since the test leaves MaxSize.y at its default.
        const float maxY = vertical ? 0 : start.y - padding.y;
        // The label does the measuring, so the expected size follows the font in use instead of
        // fixed numbers.
        const Vec2 preferred = label->PreferredSize({maxX, maxY});
        // With the 300 cap the box can be at most 300 + 20 = 320 wide. An axis that is not
        // controlled keeps its start size, without padding added.
        const float wantW = horizontal ? std::min(preferred.x, maxX) + padding.x : start.x;
        const float wantH = vertical ? preferred.y + padding.y : start.y;
        if (vertical) {
            // If nothing could be measured, the expected height would shrink to the padding alone
            // and the comparison would prove little.
            ASSERT_GT(preferred.y, 0) << "the font must be there to measure";
        }

        rig.Step();
        EXPECT_FLOAT_EQ(box->Rect().width, wantW);
        EXPECT_FLOAT_EQ(box->Rect().height, wantH);
        const RectTransform* labelRect = label->GetComponent<RectTransform>();
        // A resized label gets the full size of the box, padding included, not the size of its
        // text.
        EXPECT_FLOAT_EQ(labelRect->Rect().width, c.resizeLabel ? wantW : start.x);
        EXPECT_FLOAT_EQ(labelRect->Rect().height, c.resizeLabel ? wantH : start.y);

        // Sized when it starts only.
        label->SetText(text + " " + text + " " + text);
        // The text is now three times as long and would need a bigger box, so an unchanged size
        // shows that later frames do not measure again.
        rig.Step(3);
        EXPECT_FLOAT_EQ(box->Rect().width, wantW);
        EXPECT_FLOAT_EQ(box->Rect().height, wantH);
        World().Destroy(canvas);
        rig.Step();
    }
}

// With no label assigned, the first frame has to get by without one and leave the box as it was.
TEST_F(Layout, ResizeToTextWithoutALabelChangesNothing) {
    GameObject* canvas = MakeCanvas();
    RectTransform* box = MakeRect("Box", canvas, {400, 100});
    box->GetGameObject()->AddComponent<ResizeToText>();
    rig.Step();
    EXPECT_EQ(box->SizeDelta(), (Vec2{400, 100}));
}

// ---- CanvasUtils ----

TEST_F(Layout, CanvasToWorldPointGivesTheRectCentreInTheCanvasWorld) {
    GameObject* cameraObject = World().CreateObject("Camera");
    cameraObject->SetPosition({3, 4, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // This is half the height of the view.
    camera->SetOrthographicSize(10);

    struct Case {
        const char* name;
        engine::ui::CanvasRenderMode mode;
        // Overlay gives (810, 480), counted from the bottom left corner. Under the camera, 270 x
        // 20 / 1920 = 2.8125 and 480 x 20 / 1920 = 5 are added to the camera's own position,
        // giving (5.8125, -1).
        Vec2 expected;
    };
    // A rect 270 right of and 480 below the centre of a 1080 x 1920 canvas. Under the camera one
    // canvas unit is 20 / 1920 world units (the view is 20 high).
    const std::vector<Case> cases = {
        {"overlay: logical pixels", engine::ui::CanvasRenderMode::ScreenSpaceOverlay, {540 + 270, 960 - 480}},
        {"camera: world units", engine::ui::CanvasRenderMode::ScreenSpaceCamera, {3 + 2.8125f, 4 - 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas(c.mode);
        // Set in the overlay case too, where it must not affect the result.
        canvas->GetComponent<engine::ui::Canvas>()->SetWorldCamera(camera);
        RectTransform* anchor = MakeRect("LauncherAnchor", canvas, {200, 100});
        anchor->SetAnchoredPosition({270, -480});
        const Vec2 at = CanvasUtils::CanvasToWorldPoint(anchor);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
        World().Destroy(canvas);
        rig.Step();
    }
    // The camera's own mapping agrees.
    const engine::Vec3 seen = camera->ScreenToWorldPoint({540 + 270, 960 - 480, 100});
    EXPECT_NEAR(seen.x, 5.8125f, 1e-3f);
    EXPECT_NEAR(seen.y, -1.0f, 1e-3f);
}

TEST_F(Layout, SetSizeGivesTheSizeWhateverTheAnchors) {
    GameObject* canvas = MakeCanvas();
    // The size delta needed differs each time. On a 1080 wide canvas the fully stretched width
    // needs 800 - 1080 = -280, and anchors from 0.1 to 0.9 span 864, so they need -64.
    const std::vector<std::pair<Vec2, Vec2>> anchors = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}}, {{0, 0.5f}, {1, 0.5f}}, {{0.1f, 0}, {0.9f, 1}}};
    for (const auto& [min, max] : anchors) {
        RectTransform* rt = MakeRect("Sized", canvas, {10, 10});
        rt->SetAnchors(min, max);
        CanvasUtils::SetSize(rt, {800, 300});
        EXPECT_FLOAT_EQ(rt->Rect().width, 800);
        EXPECT_FLOAT_EQ(rt->Rect().height, 300);
    }
}

// ---- Spinning ----

TEST_F(Layout, RotationScriptsTurnByTheZPartOfTheirDirection) {
    GameObject* centre = World().CreateObject("Centre");
    centre->SetPosition({2, 1, 0});
    GameObject* spinner = World().CreateObject("Spinner");
    auto* spin = spinner->AddComponent<RotationScript>();
    spin->direction = {5, 5, -1};  // x and y cannot turn a flat object
    spin->val = 9;
    GameObject* orbiter = World().CreateObject("Orbiter");
    // One unit to the right of the centre, so a quarter turn counterclockwise ends one unit above
    // it, at (2, 2).
    orbiter->SetPosition({3, 1, 0});
    auto* orbit = orbiter->AddComponent<RoateAround>();
    orbit->target = centre;
    orbit->val = 9;
    // 9 x 10 degrees a second for one second.
    rig.StepSeconds(1.0);
    // The sign comes from the -1 in z. The orbiter keeps its default direction, which turns it the
    // other way, and it turns about itself as well as around the target. The tolerances leave room
    // for time being cut into frames.
    EXPECT_NEAR(spinner->LocalRotationZ(), -90, 0.5f);
    EXPECT_NEAR(orbiter->RotationZ(), 90, 0.5f);
    EXPECT_NEAR(orbiter->Position().x, 2, 0.01f);
    EXPECT_NEAR(orbiter->Position().y, 2, 0.01f);
}

}  // namespace
