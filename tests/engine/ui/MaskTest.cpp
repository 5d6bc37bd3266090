// Rect masks cut drawing and hit testing of everything under them (nested ones to the
// intersection); the cut-out overlay blocks pointers everywhere but inside its hole.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Sprites.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTree.h"
#include "tests/support/TestRig.h"

namespace {

using engine::ClipRect;
using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

// Checks that rect masks and the cut-out overlay agree on what is drawn and what a pointer can
// reach. Each test builds a small tree under one canvas, then either inspects the draw list
// returned by Draw or asks HitName which object lies under a point. Neither helper steps the
// world, so changes to masks and overlays have to take effect on the very next query.
class MaskTest : public ::testing::Test {
public:
    MaskTest() { canvas = ui_tree::Canvas(rig.World()); }
    GameObject* Box(GameObject* parent, const char* name, float x, float y, float w, float h, bool image = true) {
        return ui_tree::Box(rig.World(), parent, name, x, y, w, h, image);
    }
    // Turns a missing hit into a name too, so failed comparisons print readable text on both
    // sides.
    std::string HitName(Vec2 p) {
        GameObject* o = UiSystem::HitTest(rig.World(), p);
        return o ? o->Name() : "(none)";
    }
    engine::DrawList Draw() {
        engine::DrawList list;
        UiSystem::Draw(rig.World(), list);
        return list;
    }

    testing_support::TestRig rig;
    GameObject* canvas;
};

TEST_F(MaskTest, AMaskCutsItsChildrensDrawingToItsRect) {
    struct Case {
        const char* name;
        Vec2 at, size;    // of the child, inside the mask's rect at (100, 100) 200 x 200
        bool drawn;
    };
    // In canvas units the mask ends at 300. The second child spans 250 to 350 and is kept whole in
    // the list with a clip to cut it; the third starts at 400 and yields no quad at all.
    const Case cases[] = {
        {"wholly inside", {10, 10}, {50, 50}, true},
        {"across the edge", {150, 150}, {100, 100}, true},
        {"wholly outside", {300, 0}, {50, 50}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* mask = Box(canvas, "mask", 100, 100, 200, 200, false);
        mask->AddComponent<RectMask>();
        Box(mask, "child", k.at.x, k.at.y, k.size.x, k.size.y);
        // Comes after the mask in the tree and so is drawn last, which lets the checks below find
        // it at the back of the list.
        GameObject* sibling = Box(canvas, "outside the mask", 600, 600, 50, 50);
        const engine::DrawList list = Draw();
        // One quad for the sibling, and one more if the child survives.
        ASSERT_EQ(list.QuadCount(), k.drawn ? 2u : 1u);
        if (k.drawn) {
            ASSERT_EQ(list.commands.size(), 2u) << "clipped and unclipped quads are separate runs";
            // A command's clip is an index into the list's clips, with -1 for none, so it is
            // checked before it is used as an index.
            ASSERT_GE(list.commands[0].clip, 0);
            EXPECT_EQ(list.clips[static_cast<size_t>(list.commands[0].clip)], (ClipRect{{100, 100}, {300, 300}}));
        }
        EXPECT_EQ(list.commands.back().clip, -1) << "a sibling of the mask is not cut";
        // Both objects go before the next case, since a leftover would add to its quad count.
        rig.World().Destroy(mask);
        rig.World().Destroy(sibling);
        rig.Step();
    }
}

TEST_F(MaskTest, NestedMasksIntersectAndSiblingsUnderOneMaskShareARun) {
    GameObject* outer = Box(canvas, "outer", 100, 100, 400, 400, false);
    outer->AddComponent<RectMask>();
    // Placed relative to the outer mask, so it covers 300 to 700 on both axes. The outer one
    // covers 100 to 500, and 300 to 500 is common to both.
    GameObject* inner = Box(outer, "inner", 200, 200, 400, 400, false);
    inner->AddComponent<RectMask>();
    Box(inner, "a", 0, 0, 500, 500);
    Box(inner, "b", 10, 10, 500, 500);
    const engine::DrawList list = Draw();
    // Both children have the same clip, so nothing forces a break between their quads.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].quadCount, 2u);
    EXPECT_EQ(list.clips[static_cast<size_t>(list.commands[0].clip)], (ClipRect{{300, 300}, {500, 500}}));
}

TEST_F(MaskTest, TheClippedPartOfATargetIsNotHit) {
    // Covers the whole canvas behind the masks, so a point that the content loses falls through to
    // a named object.
    Box(canvas, "below", 0, 0, 1080, 1920);
    GameObject* outer = Box(canvas, "viewport", 100, 100, 400, 400, false);
    outer->AddComponent<RectMask>();
    GameObject* inner = Box(outer, "inner", 200, 200, 400, 400, false);
    inner->AddComponent<RectMask>();
    // Starts at 300 - 300 = 0 and reaches 1000, so all four points tested lie on its own rect and
    // only the masks can decide.
    Box(inner, "content", -300, -300, 1000, 1000);
    struct Case {
        Vec2 at;
        const char* expected;
    };
    const Case cases[] = {
        {{400, 400}, "content"},  // inside both
        {{200, 200}, "below"},    // inside the outer only
        {{550, 550}, "below"},    // inside the inner only
        {{50, 50}, "below"},      // outside both, on the content's own rect
    };
    for (const Case& k : cases) EXPECT_EQ(HitName(k.at), k.expected) << k.at.x << ", " << k.at.y;
}

TEST_F(MaskTest, TheCutoutPassesPointersThroughItsHoleOnly) {
    // Spans 400 to 680 by 800 to 1080, centred on the hole's first position at (540, 940) and
    // larger than the hole.
    Box(canvas, "button", 400, 800, 280, 280);
    // Made without an image; the overlay component itself is what blocks the pointer.
    GameObject* spot = Box(canvas, "spotlight", 0, 0, 1080, 1920, false);
    auto* cutout = spot->AddComponent<CutoutOverlay>();
    // The overlay's rect is the screen, its pivot at the bottom-left: local units are pixels.
    cutout->SetHoleCenter({540, 940});
    // For the circle this means a radius of 100; for the rounded shape, a box from 440 to 640 by
    // 840 to 1040.
    cutout->SetHoleSize({200, 200});
    struct Case {
        const char* name;
        CutoutShape shape;
        Vec2 at;
        const char* expected;
    };
    // The point (630, 940) is 90 from the centre and inside the circle, while (630, 1030) is about
    // 127 away and outside, though still in the box. With a corner radius of 30 the rounding is
    // centred at (610, 1010); (638, 1038) is about 40 from there, so it is covered. Along the
    // straight edge x 638 is still within 640.
    const Case cases[] = {
        {"circle: centre", CutoutShape::Circle, {540, 940}, "button"},
        {"circle: near the rim", CutoutShape::Circle, {630, 940}, "button"},
        {"circle: box corner, outside the disc", CutoutShape::Circle, {630, 1030}, "spotlight"},
        {"rounded: box corner, outside the rounding", CutoutShape::RoundedRect, {638, 1038}, "spotlight"},
        {"rounded: along the edge", CutoutShape::RoundedRect, {638, 940}, "button"},
        {"outside the hole, on the button", CutoutShape::Circle, {420, 820}, "spotlight"},
        {"far away", CutoutShape::RoundedRect, {100, 100}, "spotlight"},
    };
    cutout->SetCornerRadius(30);
    for (const Case& k : cases) {
        cutout->SetShape(k.shape);
        EXPECT_EQ(HitName(k.at), k.expected) << k.name;
    }

    // Moved: the old spot is covered, the new one open.
    cutout->SetShape(CutoutShape::Circle);
    cutout->SetHoleCenter({440, 840});
    // About 85 from the old centre, so this point was open before the move.
    EXPECT_EQ(HitName({600, 1000}), "spotlight");
    EXPECT_EQ(HitName({440, 840}), "button");

    // Following an object: the hole sits on its world position.
    GameObject* target = Box(canvas, "target", 0, 0, 10, 10, false);
    // The target has no image, so it cannot take the hit itself at this point.
    target->GetComponent<RectTransform>()->SetAnchoredPosition({600, 1000});
    cutout->FollowObject(target);
    // The followed position replaces the centre set by hand: the hole opens here and the earlier
    // one closes.
    EXPECT_EQ(HitName({600, 1000}), "button");
    EXPECT_EQ(HitName({440, 840}), "spotlight");
}

TEST_F(MaskTest, TheCutoutCoversItsRectAroundTheHoleAndPaintsTheHoleOnce) {
    GameObject* spot = Box(canvas, "spotlight", 0, 0, 1080, 1920, false);
    auto* cutout = spot->AddComponent<CutoutOverlay>();
    cutout->SetColor({0, 0, 0, 0.5f});
    cutout->SetHoleSize({200, 100});
    cutout->SetShape(CutoutShape::RoundedRect);
    cutout->SetHoleCenter({540, 960});
    engine::DrawList list = Draw();
    ASSERT_EQ(list.QuadCount(), 5u) << "four bands and the hole's box";
    // Summed as double, as the total is above two million and is compared to within 1.
    double area = 0;
    for (size_t q = 0; q < list.QuadCount(); ++q) {
        // Vertices 0 and 2 of a quad are opposite corners, which is enough for its width and
        // height.
        const Vec2 a = list.vertices[q * 4].position, b = list.vertices[q * 4 + 2].position;
        area += static_cast<double>(b.x - a.x) * (b.y - a.y);
        // Half of 255 is 127.5, so either rounding is accepted.
        EXPECT_NEAR(list.vertices[q * 4].color.a, 128, 1);
    }
    EXPECT_NEAR(area, 1080.0 * 1920.0, 1) << "the quads tile the rect";
    // The hole's box is drawn last, after the plain bands, and carries the painted sprite.
    const engine::Sprites::Id hole = list.commands.back().sprite;
    // Copied as a number, so it can be compared after later draws have touched the sprite.
    const uint64_t version = engine::Sprites::Get(hole).version;
    const engine::Image& painted = engine::Sprites::Get(hole).image;
    // The middle of the 200 x 100 hole. The image holds the cover's opacity, so 0 lets the scene
    // show through.
    EXPECT_EQ(painted.At(100, 50).a, 0) << "clear in the middle";
    EXPECT_EQ(painted.At(0, 0).a, 255) << "covered in the rounded corner";

    // Moving the hole, even half out of the rect, repaints nothing; the quads still tile the rect.
    cutout->SetHoleCenter({1080, 60});
    list = Draw();
    EXPECT_EQ(engine::Sprites::Get(hole).version, version);
    area = 0;
    for (size_t q = 0; q < list.QuadCount(); ++q) {
        const Vec2 a = list.vertices[q * 4].position, b = list.vertices[q * 4 + 2].position;
        area += static_cast<double>(b.x - a.x) * (b.y - a.y);
    }
    EXPECT_NEAR(area, 1080.0 * 1920.0, 1);
    cutout->SetHoleSize({300, 100});
    // Drawn again before the version is read, so that the new size has been through a drawing
    // pass.
    Draw();
    EXPECT_NE(engine::Sprites::Get(hole).version, version) << "a new size is painted again";
}

}  // namespace
