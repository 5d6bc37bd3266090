// Layout groups: rows, columns and grids with padding, spacing, alignment and the control and
// expand flags; laid out again before drawing when children change, and on request.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/WidgetScene.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

// Builds layout groups with known padding, adds children of known size, runs a layout pass and
// compares where each child landed. Most tests reach the pass through Draw, which runs the UI's
// drawing into a throwaway list; one steps whole frames with a headless renderer and one calls
// ForceRebuild. Positions are compared relative to the group's bottom-left corner. The order
// matters throughout: group and flags first, then children, then the pass, and only then the
// reading. Tests that loop over cases destroy their group and step the world before building the
// next.
struct Placed {
    float x, y, w, h;  // bottom-left and size, relative to the group's bottom-left
};

// Holds the group under test and the helpers around it. MakeGroup has to run before Child, which
// parents to the current group.
class LayoutGroupTest : public ::testing::Test, public widget_tests::WidgetScene {
public:
    // Off the origin on purpose of the arithmetic in Where: world corners minus this point give
    // group coordinates.
    static constexpr Vec2 kGroupAt{100, 100};

    // A 600 x 200 group with padding left 10, right 20, top 30, bottom 40.
    template <class G> G* MakeGroup() {
        group = Box(nullptr, "group", kGroupAt.x, kGroupAt.y, 600, 200, false);
        auto* g = group->AddComponent<G>();
        g->SetPadding({10, 20, 30, 40});
        return g;
    }
    // The starting position of 0, 0 is only a placeholder, since the layout pass moves the child.
    // The width and height count wherever the group does not control them.
    GameObject* Child(float w, float h) { return Box(group, "child", 0, 0, w, h); }

    // Reads world corners rather than anchored positions, so the result does not depend on the
    // anchors or pivot a layout gives the child.
    static Placed Where(GameObject* o) {
        const engine::ui::WorldCorners c = Rt(o)->GetWorldCorners();
        return {c.bottomLeft.x - kGroupAt.x, c.bottomLeft.y - kGroupAt.y, c.topRight.x - c.bottomLeft.x,
                c.topRight.y - c.bottomLeft.y};
    }
    // The layout pass the UI runs before drawing.
    void Draw() {
        // The list is discarded; only the effect of the pass on the children's rects matters.
        engine::DrawList list;
        UiSystem::Draw(rig.World(), list);
    }
    static void ExpectPlaced(GameObject* o, Placed want) {
        const Placed got = Where(o);
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_NEAR(got.w, want.w, 0.01f);
        EXPECT_NEAR(got.h, want.h, 0.01f);
    }

    // The group made last; children are added to it and the looping tests destroy it.
    GameObject* group = nullptr;
};

// Inner area: x 10..580 (570 wide), y 40..170 (130 high). Children 100 x 50 and 150 x 60.
TEST_F(LayoutGroupTest, ARowPlacesItsChildrenByPaddingSpacingAlignmentAndFlags) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        // Control lets the group set the children's size on that axis; expand shares out the spare
        // room on it.
        bool controlW, controlH, expandW, expandH;
        Placed first, second;
    };
    // The children and their gap take 100 + 10 + 150 = 260 of the 570, leaving 310. Centred, the
    // row starts at 10 + 155 = 165; at the right it starts at 580 - 260 = 320. Expanding gives
    // each slot 155 more, so the slots are 255 and 305 wide and the second starts at 10 + 255 + 10
    // = 275. A child of 100 centred in its slot sits at 10 + 77.5 = 87.5. Vertically, upper means
    // 170 minus the child's height.
    const Case cases[] = {
        {"upper left, own sizes", TextAnchor::UpperLeft, false, false, false, false, {10, 120, 100, 50}, {120, 110, 150, 60}},
        {"middle centre", TextAnchor::MiddleCenter, false, false, false, false, {165, 80, 100, 50}, {275, 75, 150, 60}},
        {"lower right", TextAnchor::LowerRight, false, false, false, false, {320, 40, 100, 50}, {430, 40, 150, 60}},
        // Expanding without control widens the slots; the children keep their size.
        {"expand without control", TextAnchor::UpperLeft, false, false, true, true, {10, 120, 100, 50}, {275, 110, 150, 60}},
        {"expand without control, centred", TextAnchor::MiddleCenter, false, false, true, true,
         {87.5f, 80, 100, 50}, {352.5f, 75, 150, 60}},
        {"control and expand fill the row", TextAnchor::UpperLeft, true, true, true, true, {10, 40, 255, 130}, {275, 40, 305, 130}},
        {"control without expand keeps sizes", TextAnchor::UpperLeft, true, true, false, false, {10, 120, 100, 50}, {120, 110, 150, 60}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* g = MakeGroup<HorizontalLayoutGroup>();
        g->SetSpacing(10);
        g->SetChildAlignment(k.alignment);
        g->SetChildControlSize(k.controlW, k.controlH);
        g->SetChildForceExpand(k.expandW, k.expandH);
        GameObject* a = Child(100, 50);
        GameObject* b = Child(150, 60);
        Draw();
        ExpectPlaced(a, k.first);
        ExpectPlaced(b, k.second);
        // Each case gets a new group, so no flag or child carries over from the one before.
        rig.World().Destroy(group);
        rig.Step();
    }
}

TEST_F(LayoutGroupTest, AColumnStacksFromTheTopAndCanFillTheWidth) {
    auto* g = MakeGroup<VerticalLayoutGroup>();
    g->SetSpacing(5);
    // Control and expand are both on for width only: each child is stretched to the full 570 and
    // keeps its own height.
    g->SetChildControlSize(true, false);
    g->SetChildForceExpand(true, false);
    GameObject* a = Child(100, 50);
    GameObject* b = Child(150, 60);
    Draw();
    ExpectPlaced(a, {10, 120, 570, 50});
    // The first child's bottom is at 170 - 50 = 120; going down by the spacing of 5 and a height
    // of 60 gives 55.
    ExpectPlaced(b, {10, 55, 570, 60});
}

TEST_F(LayoutGroupTest, AGridFillsRowsByItsConstraint) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        int count;
        TextAnchor alignment;
        // Listed in sibling order, one for each of the five children.
        std::vector<Vec2> corners;  // bottom-left of each cell
    };
    // A step is 110 across and 85 down, and the top row's bottom is 170 - 80 = 90. Two columns
    // need three rows, the last at 90 - 170 = -80, below the group: a grid overflows rather than
    // shrinks. Flexible fits five columns, as 5 x 100 + 4 x 10 = 540 is within 570 and a sixth
    // would need 650; its count of 1 has no effect. Two rows for five cells round up to three
    // columns.
    const Case cases[] = {
        {"two columns", GridLayoutGroup::Constraint::FixedColumnCount, 2, TextAnchor::UpperLeft,
         {{10, 90}, {120, 90}, {10, 5}, {120, 5}, {10, -80}}},
        {"as many columns as fit", GridLayoutGroup::Constraint::Flexible, 1, TextAnchor::UpperLeft,
         {{10, 90}, {120, 90}, {230, 90}, {340, 90}, {450, 90}}},
        {"two rows", GridLayoutGroup::Constraint::FixedRowCount, 2, TextAnchor::UpperLeft,
         {{10, 90}, {120, 90}, {230, 90}, {10, 5}, {120, 5}}},
        // Three columns take 320 of the 570: the block starts 125 in.
        {"two rows, centred across", GridLayoutGroup::Constraint::FixedRowCount, 2, TextAnchor::UpperCenter,
         {{135, 90}, {245, 90}, {355, 90}, {135, 5}, {245, 5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* g = MakeGroup<GridLayoutGroup>();
        g->SetCellSize({100, 80});
        g->SetSpacing({10, 5});
        g->SetConstraint(k.constraint, k.count);
        g->SetChildAlignment(k.alignment);
        std::vector<GameObject*> cells;
        // The children ask for 30 x 30, unlike the cell size, so the check for 100 x 80 proves
        // that the grid overrides them.
        for (int i = 0; i < 5; ++i) cells.push_back(Child(30, 30));
        Draw();
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectPlaced(cells[i], {k.corners[i].x, k.corners[i].y, 100, 80});
        }
        rig.World().Destroy(group);
        rig.Step();
    }
}

TEST_F(LayoutGroupTest, ChangedChildrenAreLaidOutAgainBeforeTheNextDrawing) {
    struct Case {
        const char* name;
        // Alters the group and keeps the vector in step with it, so that entry i is still the i-th
        // child laid out.
        std::function<void(LayoutGroupTest&, std::vector<GameObject*>&)> change;
        std::vector<float> xs;  // of the children still laid out, in sibling order
    };
    const Case cases[] = {
        {"added", [](LayoutGroupTest& t, std::vector<GameObject*>& c) { c.push_back(t.Child(100, 50)); }, {10, 120, 230}},
        {"deactivated", [](LayoutGroupTest&, std::vector<GameObject*>& c) {
             // An inactive child gives up its slot, and the one behind it moves to the front at x
             // 10.
             c[0]->SetActive(false);
             c.erase(c.begin());
         }, {10}},
        {"reordered", [](LayoutGroupTest&, std::vector<GameObject*>& c) {
             c[1]->SetAsFirstSibling();
             // Mirrors the sibling move in the vector. The expected positions are again 10 and
             // 120, but now for the children in swapped order.
             std::swap(c[0], c[1]);
         }, {10, 120}},
        {"destroyed", [](LayoutGroupTest& t, std::vector<GameObject*>& c) {
             t.rig.World().Destroy(c[0]);
             // Dropped from the vector as well, since the destroyed object must not be read
             // afterwards.
             c.erase(c.begin());
         }, {10}},
        {"resized", [](LayoutGroupTest&, std::vector<GameObject*>& c) { LayoutGroupTest::Rt(c[0])->SetSizeDelta({200, 50}); },
         {10, 220}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* g = MakeGroup<HorizontalLayoutGroup>();
        g->SetSpacing(10);
        g->SetChildForceExpand(false, false);
        std::vector<GameObject*> children{Child(100, 50), Child(100, 50)};
        // Lays out the initial state, so the second pass has to notice the change and not merely
        // do a first layout.
        Draw();
        k.change(*this, children);
        Draw();
        // Stops here if the sizes differ, because the loop below indexes both vectors together.
        ASSERT_EQ(children.size(), k.xs.size());
        for (size_t i = 0; i < children.size(); ++i) EXPECT_NEAR(Where(children[i]).x, k.xs[i], 0.01f) << i;
        rig.World().Destroy(group);
        rig.Step();
    }
}

TEST_F(LayoutGroupTest, ChildrenAddedDuringAFrameAreInPlaceWhenThatFrameIsDrawn) {
    // With a backend attached, stepping the rig also draws, and the list of that frame can be
    // inspected.
    engine::RenderSystem::Attach(rig.World(), std::make_unique<engine::HeadlessBackend>());
    auto* g = MakeGroup<HorizontalLayoutGroup>();
    g->SetChildForceExpand(false, false);
    Child(100, 50);
    // Draws one frame with a single child, so the second arrives in a group that is already laid
    // out.
    rig.Step();
    Child(100, 50);  // between frames, as a handler would
    rig.Step();
    const engine::DrawList& list = engine::RenderSystem::LastList();
    ASSERT_EQ(list.QuadCount(), 2u);
    // Each quad has four vertices, so index 4 is the second quad's first corner. Left padding 10
    // plus the first child's 100 gives 110, as no spacing was set. A child not yet laid out would
    // still be at the group's corner.
    EXPECT_NEAR(list.vertices[4].position.x, kGroupAt.x + 110, 0.01f) << "the second child follows the first";
    // The render system is shared static state, so it is released before other tests run.
    engine::RenderSystem::Detach();
}

TEST_F(LayoutGroupTest, ForceRebuildPlacesAtOnceAndCoversNestedGroups) {
    auto* g = MakeGroup<HorizontalLayoutGroup>();
    g->SetChildForceExpand(false, false);
    GameObject* a = Child(200, 100);
    GameObject* b = Child(200, 100);
    auto* inner = b->AddComponent<VerticalLayoutGroup>();
    inner->SetChildForceExpand(false, false);
    GameObject* leaf = Box(b, "leaf", 0, 0, 50, 20);
    // No Draw in this test: the positions below come from this call alone.
    g->ForceRebuild();
    EXPECT_NEAR(Where(a).x, 10, 0.01f);
    EXPECT_NEAR(Where(b).x, 210, 0.01f);
    // The nested group's top is at 170 and its left at 210, where the outer row puts it. The leaf
    // hangs from that corner, so its bottom is 170 - 20 = 150. This holds only if the outer
    // placement and the inner one are both applied.
    ExpectPlaced(leaf, {210, 150, 50, 20});
}

TEST_F(LayoutGroupTest, ControlledChildrenShrinkBackWhenRoomGetsShort) {
    auto* g = MakeGroup<HorizontalLayoutGroup>();
    g->SetChildControlSize(true, false);
    g->SetChildForceExpand(true, false);
    GameObject* a = Child(100, 50);
    GameObject* b = Child(100, 50);
    Draw();
    // The 570 are shared by two children. This stretched width must not become the size they ask
    // for, or they could not return to 100 below.
    EXPECT_NEAR(Where(a).w, 285, 0.01f);
    GameObject* c = Child(100, 50);
    GameObject* d = Child(100, 50);
    GameObject* e = Child(100, 50);
    GameObject* f = Child(100, 50);
    Draw();
    // Six children of 100 overflow the 570: they keep the size they asked for.
    for (GameObject* o : {a, b, c, d, e, f}) EXPECT_NEAR(Where(o).w, 100, 0.01f);
}

}  // namespace
