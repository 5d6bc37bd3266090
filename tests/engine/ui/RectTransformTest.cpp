// Rect-transform layout under an overlay canvas: anchors, pivot, stretch with offsets, nesting,
// the object's scale and rotation, and the canvas scaler on several screen shapes.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestRig.h"

namespace {

using engine::ui::Canvas;
using engine::ui::CanvasScaler;
using engine::GameObject;
using engine::ui::RectTransform;
using engine::Vec2;
using engine::Vec3;
using engine::ui::WorldCorners;

// Member order matters, because the tables below fill it by position: both anchors, pivot,
// anchored position, size delta. An empty {} keeps the defaults, a 100 x 100 rect centred on its
// parent.
struct Layout {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 position{}, size{100, 100};
};

class RectTransformTest : public ::testing::Test {
protected:
    // The screen size is static state that outlives the rig, so a test that changed it must not
    // pass its shape on to the next one.
    void TearDown() override { engine::Screen::ResetSize(); }

    // Without the scaler the canvas works at scale 1 on every screen. The returned rect is the
    // root that the tests hang their rects from.
    RectTransform* MakeCanvas(bool scaler = true) {
        GameObject* o = rig.World().CreateObject("canvas");
        o->AddComponent<Canvas>();
        if (scaler) o->AddComponent<CanvasScaler>();
        return o->AddComponent<RectTransform>();
    }
    // The size delta is added to the span between the anchors. With both anchors on one point it
    // is the size itself; with anchors 0 and 1 across a 1080 wide parent, -80 gives a width of
    // 1000.
    RectTransform* Make(RectTransform* parent, const Layout& l) {
        GameObject* o = rig.World().CreateObject("rect", parent->GetGameObject());
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchors(l.anchorMin, l.anchorMax);
        r->SetPivot(l.pivot);
        r->SetAnchoredPosition(l.position);
        r->SetSizeDelta(l.size);
        return r;
    }

    testing_support::TestRig rig;
};

// Two points describe all four corners only while the rect's sides run along the screen axes.
// Rotated rects are checked one corner at a time with ExpectCorner.
void ExpectCorners(const WorldCorners& c, Vec2 min, Vec2 max, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(c.bottomLeft.x, min.x, 1e-3);
    EXPECT_NEAR(c.bottomLeft.y, min.y, 1e-3);
    EXPECT_NEAR(c.topLeft.x, min.x, 1e-3);
    EXPECT_NEAR(c.topLeft.y, max.y, 1e-3);
    EXPECT_NEAR(c.topRight.x, max.x, 1e-3);
    EXPECT_NEAR(c.topRight.y, max.y, 1e-3);
    EXPECT_NEAR(c.bottomRight.x, max.x, 1e-3);
    EXPECT_NEAR(c.bottomRight.y, min.y, 1e-3);
}

// After a rotation bottomLeft is still the rect's own corner, no longer the lowest and leftmost
// point on screen, so each corner gets its own expected place.
void ExpectCorner(Vec3 got, Vec2 want, const char* which) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << which;
    EXPECT_NEAR(got.y, want.y, 1e-3) << which;
}

TEST_F(RectTransformTest, AnchorsPivotAndStretchPlaceTheRectInTheCanvas) {
    struct Case {
        const char* name;
        Layout layout;
        Vec2 min, max;  // world corners: logical pixels on an overlay canvas at scale 1
    };
    // The pivot's place is the anchor point, taken at the pivot's share of the anchor span, plus
    // the position; the rect then spreads around it. For the left column, x is 0 + 40 = 40, a
    // quarter of the width 80 lies to the left, so it runs from 20 to 100. In height, 1920 - 20 =
    // 1900 about the middle 960 gives 10 to 1910.
    const Case cases[] = {
        {"centred", {}, {490, 910}, {590, 1010}},
        {"bottom-left anchor and pivot", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20}, {110, 70}},
        {"top-right anchor and pivot", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {970, 1850}, {1070, 1900}},
        {"pivot top-left at the centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}}, {540, 860}, {640, 960}},
        {"full stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0}, {1080, 1920}},
        {"stretch with a negative size delta", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -40}}, {40, 20}, {1040, 1900}},
        {"top bar stretched across", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-100, 200}}, {50, 1720}, {1030, 1920}},
        {"left column, pivot off centre", {{0, 0}, {0, 1}, {0.25f, 0.5f}, {40, 0}, {80, -20}}, {20, 10}, {100, 1910}},
    };
    RectTransform* canvas = MakeCanvas();
    for (const Case& k : cases) {
        RectTransform* r = Make(canvas, k.layout);
        ExpectCorners(r->GetWorldCorners(), k.min, k.max, k.name);
        // Rect() gives the local size, which equals the distance between world corners here only
        // because nothing is scaled.
        EXPECT_NEAR(r->Rect().width, k.max.x - k.min.x, 1e-3) << k.name;
        EXPECT_NEAR(r->Rect().height, k.max.y - k.min.y, 1e-3) << k.name;
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    RectTransform* canvas = MakeCanvas();
    // The uneven pivot makes the test strict: moving one edge changes the size, and so the pivot's
    // place, by different shares in x and y. The first pair of offsets equals a size delta of
    // (-40, -60) with an anchored position of (-2, -22).
    RectTransform* r = Make(canvas, {{0, 0}, {1, 1}, {0.3f, 0.7f}, {0, 0}, {0, 0}});
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    ExpectCorners(r->GetWorldCorners(), {10, 20}, {1050, 1880}, "both edges");
    // OffsetMax counts from the upper anchor, here the canvas's top-right corner, so -5 puts the
    // edges at 1075 and 1915. The lower offset has to read back unchanged.
    r->SetOffsetMax({-5, -5});
    EXPECT_NEAR(r->OffsetMin().x, 10, 1e-3);
    EXPECT_NEAR(r->OffsetMin().y, 20, 1e-3);
    ExpectCorners(r->GetWorldCorners(), {10, 20}, {1075, 1915}, "upper edge moved");
    r->SetOffsetMin({0, 0});
    EXPECT_NEAR(r->OffsetMax().x, -5, 1e-3);
    ExpectCorners(r->GetWorldCorners(), {0, 0}, {1075, 1915}, "lower edge moved");
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParentsRect) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = Make(canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}});
    RectTransform* inset = Make(panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    // Three levels deep: the panel covers 100 to 300, the inset loses 10 on each side and covers
    // 110 to 290, and the badge fills the last 20 before the inset's top-right corner.
    RectTransform* badge = Make(inset, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}});
    ExpectCorners(inset->GetWorldCorners(), {110, 110}, {290, 290}, "inset");
    ExpectCorners(badge->GetWorldCorners(), {270, 270}, {290, 290}, "badge");

    // Resizing the panel carries the stretched child and its anchored grandchild along.
    panel->SetSizeDelta({400, 300});
    // Neither the inset nor the badge was touched and no frame ran, so the corners must come from
    // the panel's present size. The panel now ends at (500, 400), the inset at (490, 390), and the
    // badge starts 20 before that.
    ExpectCorners(badge->GetWorldCorners(), {470, 370}, {490, 390}, "badge after resize");
}

TEST_F(RectTransformTest, TheObjectsScaleAndRotationReachTheWorldCorners) {
    RectTransform* canvas = MakeCanvas();
    // A rect of zero size acts as a bare point at the canvas centre, (540, 960), about which the
    // child is scaled and turned.
    RectTransform* pivot = Make(canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform* child = Make(pivot, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {50, 0}, {100, 20}});

    // Unscaled, the child covers x 590 to 690 and y 950 to 970, that is 50 to 150 and -10 to 10
    // from the centre. Doubling those distances gives 640 to 840 and 940 to 980.
    pivot->GetGameObject()->SetLocalScale({2, 2, 1});
    ExpectCorners(child->GetWorldCorners(), {640, 940}, {840, 980}, "scaled twice about the parent");

    // The scale goes back to 1 first, so the corners below show the rotation alone.
    pivot->GetGameObject()->SetLocalScale({1, 1, 1});
    pivot->GetGameObject()->SetLocalRotationZ(90);
    // A quarter turn to the left: the rect's x runs up the screen, its bottom edge on the right.
    const WorldCorners c = child->GetWorldCorners();
    // A quarter turn takes an offset (x, y) from the centre to (-y, x). The bottom-left corner at
    // (50, -10) goes to (10, 50), which is (550, 1010) on screen.
    ExpectCorner(c.bottomLeft, {550, 1010}, "bottomLeft");
    ExpectCorner(c.topLeft, {530, 1010}, "topLeft");
    ExpectCorner(c.topRight, {530, 1110}, "topRight");
    ExpectCorner(c.bottomRight, {550, 1110}, "bottomRight");
}

TEST_F(RectTransformTest, TheScalerExpandsTheReferenceByTheSmallerRatio) {
    struct Case {
        int width, height;
        float scale;
        Vec2 canvasSize;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the
    // screen divided by it. In the last row 1440 / 1080 is 1.333 and 2340 / 1920 is 1.21875, so
    // the canvas is 1440 / 1.21875 = 1181.54 wide and exactly 1920 high.
    const Case cases[] = {
        {1080, 1920, 1, {1080, 1920}},
        {1080, 2340, 1, {1080, 2340}},   // taller: room gained at top and bottom
        {1440, 1920, 1, {1440, 1920}},   // wider: room gained at the sides
        {540, 960, 0.5f, {1080, 1920}},  // the reference shape at half size
        {1440, 2340, 1.2187500f, {1181.5385f, 1920}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height));
        RectTransform* canvas = MakeCanvas();
        RectTransform* full = Make(canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        RectTransform* corner = Make(canvas, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
        // Built first, then the screen changes: the layout must follow it.
        (void)full->GetWorldCorners();
        rig.SetScreen(k.width, k.height);

        const Canvas* c = canvas->GetComponent<Canvas>();
        EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4);
        EXPECT_NEAR(canvas->Rect().width, k.canvasSize.x, 1e-2);
        EXPECT_NEAR(canvas->Rect().height, k.canvasSize.y, 1e-2);
        const float w = static_cast<float>(k.width), h = static_cast<float>(k.height);
        ExpectCorners(full->GetWorldCorners(), {0, 0}, {w, h}, "full stretch covers the screen");
        // World corners are in screen pixels, so the 100 canvas units shrink or grow with the
        // scale. At 540 x 960 the square takes 50 pixels and starts at (490, 910).
        ExpectCorners(corner->GetWorldCorners(), {w - 100 * k.scale, h - 100 * k.scale}, {w, h}, "top-right corner");
        // The canvas goes with the rects under it before the next case builds its own, so none of
        // this pass's pointers may be used after this.
        rig.World().Destroy(canvas->GetGameObject());
        rig.Step();
    }
}

TEST_F(RectTransformTest, AnchoredRectsFollowTheScreenShapeUnderTheScaler) {
    struct Shape {
        int width, height;
    };
    struct Case {
        const char* name;
        Layout layout;
        // Corners from the screen size: min = (ax * W + bx, ay * H + by), max likewise.
        Vec2 minA, minB, maxA, maxB;
    };
    // In each of these shapes one side matches the reference and the other is equal or longer, so
    // the smaller ratio is 1. That is why the corner formula below has no scale in it.
    const Shape shapes[] = {{1080, 1920}, {1080, 2340}, {1440, 1920}};
    // The right column on 1440 x 1920: its right edge is 1440 - 10 = 1430 and its left edge 80
    // before that, 1350, which the table writes as 1 * W - 90. In height, -100 leaves 50 free at
    // each end, so it runs from 50 to 1870.
    const Case cases[] = {
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-100, 200}}, {0, 1}, {50, -200}, {1, 1}, {-50, 0}},
        {"bottom-left button", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}}, {0, 0}, {20, 30}, {0, 0}, {120, 80}},
        {"centred panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}}, {0.5f, 0.5f}, {-300, -200},
         {0.5f, 0.5f}, {300, 200}},
        {"right column", {{1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {80, -100}}, {1, 0}, {-90, 50}, {1, 1}, {-10, -50}},
    };
    for (const Shape& shape : shapes) {
        rig.SetScreen(shape.width, shape.height);
        RectTransform* canvas = MakeCanvas();
        // Fatal on purpose: at another scale the expected corners of all the cases would be wrong,
        // and their failures would only hide the cause.
        ASSERT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 1) << "these shapes only gain room";
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        for (const Case& k : cases) {
            const std::string what = std::string(k.name) + " on " + std::to_string(shape.width) + " x " +
                                     std::to_string(shape.height);
            RectTransform* r = Make(canvas, k.layout);
            ExpectCorners(r->GetWorldCorners(), {k.minA.x * w + k.minB.x, k.minA.y * h + k.minB.y},
                          {k.maxA.x * w + k.maxB.x, k.maxA.y * h + k.maxB.y}, what.c_str());
        }
        rig.World().Destroy(canvas->GetGameObject());
        rig.Step();
    }
}

TEST_F(RectTransformTest, ScaleThenRotationTogetherReachTheWorldCorners) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* pivot = Make(canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform* child = Make(pivot, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {50, 0}, {100, 20}});
    // An uneven scale shows the order of the two steps. Scaling first takes the bottom-left offset
    // (50, -10) to (100, -10) and the turn takes it to (10, 100), hence (550, 1060). Turning first
    // would end at (560, 1010).
    pivot->GetGameObject()->SetLocalScale({2, 1, 1});
    pivot->GetGameObject()->SetLocalRotationZ(90);
    // Stretched along the child's x first, then turned a quarter to the left about the centre.
    const WorldCorners c = child->GetWorldCorners();
    ExpectCorner(c.bottomLeft, {550, 1060}, "bottomLeft");
    ExpectCorner(c.topLeft, {530, 1060}, "topLeft");
    ExpectCorner(c.topRight, {530, 1260}, "topRight");
    ExpectCorner(c.bottomRight, {550, 1260}, "bottomRight");
}

TEST_F(RectTransformTest, ACanvasWithoutAScalerUsesLogicalPixels) {
    rig.SetScreen(540, 960);
    RectTransform* canvas = MakeCanvas(false);
    RectTransform* full = Make(canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // This is the check that tells the two setups apart: with a scaler the factor would be 0.5 on
    // this screen, yet a full stretch would still cover the same 540 x 960 pixels.
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 1);
    ExpectCorners(full->GetWorldCorners(), {0, 0}, {540, 960}, "full stretch");
}

TEST_F(RectTransformTest, ANestedCanvasIsLaidOutLikeAnyRect) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* inner = Make(canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 400}});
    // The canvas is added to a rect that already has a canvas above it, so it must keep its own
    // anchors and size instead of taking the whole screen as a root does.
    inner->GetGameObject()->AddComponent<Canvas>();
    EXPECT_FALSE(inner->GetComponent<Canvas>()->IsRootCanvas());
    ExpectCorners(inner->GetWorldCorners(), {100, 200}, {400, 600}, "nested canvas");
}

}  // namespace
