// The frame's draw list, built headless: placement on the logical screen, draw order, culling,
// cameras, sliced sprites, lines, batching, no painting once warmed up, and the hash that tells a
// frame like the last one.

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/DrawListProbe.h"
#include "tests/engine/render/TestSprites.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Camera;
using engine::DrawList;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;


// A world with one camera at depth 0 and a single draw list refilled by each build. Most tests
// build the list directly; those that need frames or visibility events attach a headless back end
// and step the rig.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Sprites::SetFileFolder(noFiles.Path());
        render_test::RegisterTestSprites();
        camera = MakeCamera("main", 0);
    }
    // Runs before the members are destroyed, so the back end is let go while the rig and its world
    // still exist.
    void TearDown() override { engine::RenderSystem::Detach(); }

    Camera* MakeCamera(const char* name, float depth) { return render_test::MakeCamera(rig.World(), name, depth); }

    // The object's name and the sprite's are separate; the order tests read back the sprite's
    // name.
    SpriteRenderer* Sprite(const char* name, const std::string& sprite, Vec3 at = {}, GameObject* parent = nullptr) {
        GameObject* o = rig.World().CreateObject(name, parent);
        o->SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        return r;
    }

    // Returns the shared list, so a reference taken earlier shows the newest build and old values
    // must be copied out before building again.
    const DrawList& Build() {
        engine::RenderSystem::Build(rig.World(), list);
        return list;
    }

    std::vector<std::string> Order() { return render_test::QuadSprites(Build()); }

    testing_support::TestRig rig;
    testing_support::TempFolder noFiles;
    // Owned by the world; the fixture only keeps the pointer so that tests can change the view.
    Camera* camera = nullptr;
    DrawList list;
};

using render_test::ExpectNear;

TEST_F(RenderSystemTest, SpritesLandOnTheLogicalScreenByPivotRotationScaleAndFlip) {
    struct Case {
        const char* name;
        Vec2 pivot;
        float rotation;
        Vec3 scale;
        bool flipX;
        Vec2 bottomLeft, topRight;  // screen corners of the first and third vertex
        Vec2 bottomLeftUv;
    };
    // A 2 x 1 unit sprite at world (1, 2).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, 0, {1, 1, 1}, false, {540, 1110}, {740, 1210}, {0, 1}},
        {"bottom-left pivot", {0, 0}, 0, {1, 1, 1}, false, {640, 1160}, {840, 1260}, {0, 1}},
        {"scaled", {0.5f, 0.5f}, 0, {2, 3, 1}, false, {440, 1010}, {840, 1310}, {0, 1}},
        {"a quarter turn", {0.5f, 0.5f}, 90, {1, 1, 1}, false, {690, 1060}, {590, 1260}, {0, 1}},
        {"flipped", {0.5f, 0.5f}, 0, {1, 1, 1}, true, {540, 1110}, {740, 1210}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* r = Sprite("s", "white", {1, 2, 0});
        r->SetSize({2, 1});
        r->SetPivot(c.pivot);
        r->SetFlipX(c.flipX);
        r->GetGameObject()->SetLocalRotationZ(c.rotation);
        r->GetGameObject()->SetLocalScale(c.scale);
        const DrawList& l = Build();
        ASSERT_EQ(l.vertices.size(), 4u);
        // The sprite's centre is at (640, 1160). Scaled by (2, 3) it is 4 x 3 units, so its corner
        // lies 200 left and 150 down, at (440, 1010). For the quarter turn, the corner at (-1,
        // -0.5) units goes to (0.5, -1), which is (690, 1060).
        ExpectNear(l.vertices[0].position, c.bottomLeft, "bottom-left");
        ExpectNear(l.vertices[2].position, c.topRight, "top-right");
        // Flipping leaves the corners in place and swaps the texture's sides, so only this check
        // tells it from the centred case.
        ExpectNear(l.vertices[0].uv, c.bottomLeftUv, "uv");
        rig.World().Destroy(r->GetGameObject());
        rig.Step();
    }
}

TEST_F(RenderSystemTest, ASpriteDrawsAtItsOwnSizeAndTint) {
    SpriteRenderer* r = Sprite("s", "circle");  // 64 pixels: 0.64 units
    r->SetColor({1, 0, 0, 0.5f});
    const DrawList& l = Build();
    ASSERT_EQ(l.vertices.size(), 4u);
    // 64 pixels around the centre (540, 960) reach 32 to each side. No size was set, so it comes
    // from the image.
    ExpectNear(l.vertices[0].position, {508, 928}, "bottom-left");
    ExpectNear(l.vertices[2].position, {572, 992}, "top-right");
    // Half alpha is 127.5 and rounds up to 128.
    EXPECT_EQ(l.vertices[0].color, (engine::Rgba8{255, 0, 0, 128}));
}

TEST_F(RenderSystemTest, DrawOrderIsSortingLayerThenOrderThenHierarchy) {
    struct Node {
        const char* sprite;
        const char* layer;
        int order;
        int parent;  // index of an earlier node, or -1
    };
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"order beats creation", {{"a", "Default", 5, -1}, {"b", "Default", 0, -1}}, {"b", "a"}},
        {"UI over Default whatever the order", {{"ui", "UI", -10, -1}, {"world", "Default", 100, -1}}, {"world", "ui"}},
        {"negative orders first", {{"a", "Default", 0, -1}, {"b", "Default", -1, -1}}, {"b", "a"}},
        {"parents before children, roots in order",
         {{"p", "Default", 0, -1}, {"q", "Default", 0, -1}, {"child", "Default", 0, 0}},
         {"p", "child", "q"}},
        {"a child with a lower order goes under its parent", {{"p", "Default", 0, -1}, {"c", "Default", -1, 0}}, {"c", "p"}},
        {"an unknown layer sorts as Default", {{"x", "Nowhere", 1, -1}, {"d", "Default", 0, -1}}, {"d", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> made;
        for (const Node& n : c.nodes) {
            // The object takes the sprite's name, and the parent index must point to an earlier
            // node because made is filled as the loop runs.
            SpriteRenderer* r = Sprite(n.sprite, n.sprite, {}, n.parent >= 0 ? made[static_cast<size_t>(n.parent)] : nullptr);
            r->SetSortingLayer(n.layer);
            r->SetSortingOrder(n.order);
            made.push_back(r->GetGameObject());
        }
        // The child case expects p, child, q although q was created before child: at equal order
        // the tree is walked depth first, not by age.
        EXPECT_EQ(Order(), c.expected);
        // Children go with their parents, so only roots are destroyed. The step then leaves an
        // empty scene for the next case.
        for (GameObject* o : made)
            if (!o->Parent()) rig.World().Destroy(o);
        rig.Step();
    }
    // An unknown layer is reported once, not once for each comparison or build.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "Nowhere"), 1);
}

TEST_F(RenderSystemTest, ManyDistinctOrdersStillSortByOrderThenHierarchy) {
    // More (layer, order) pairs than the counting sort takes: the general sort must agree.
    const auto nameOf = [](int order) { return std::string("o").append(std::to_string(order)); };
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i) {
        // 37 and 100 share no factor, so i * 37 % 100 takes each value from 0 to 99 once. Less 50,
        // the orders run -50, -13, 24 and so on.
        const int order = (i * 37) % 100 - 50;  // every order once, shuffled
        const std::string name = nameOf(order);
        Sprite("s", name)->SetSortingOrder(order);
        // A second sprite at the same order, created later, so each order also has a tie for the
        // hierarchy to settle.
        Sprite("t", name + "b")->SetSortingOrder(order);
    }
    for (int order = -50; order < 50; ++order) {
        // For order -13 this expects "o-13" and then "o-13b", the older root first.
        expected.push_back(nameOf(order));
        expected.push_back(nameOf(order) + "b");
    }
    EXPECT_EQ(Order(), expected);
}

TEST_F(RenderSystemTest, SiblingIndexDecidesBetweenEqualSiblings) {
    SpriteRenderer* parent = Sprite("p", "p");
    // The lower order keeps the parent first in both readings, so only the children can change
    // places.
    parent->SetSortingOrder(-1);
    Sprite("first", "first", {}, parent->GetGameObject());
    SpriteRenderer* second = Sprite("second", "second", {}, parent->GetGameObject());
    EXPECT_EQ(Order(), (std::vector<std::string>{"p", "first", "second"}));
    // No sorting order changes and nothing is created, so only the sibling index can explain the
    // new order.
    second->GetGameObject()->SetAsFirstSibling();
    EXPECT_EQ(Order(), (std::vector<std::string>{"p", "second", "first"}));
}

TEST_F(RenderSystemTest, OnlyDrawnRenderersOnScreenAndOnASeenLayerAreListed) {
    Sprite("shown", "shown");
    // The view ends 5.4 units from the centre, so 20 is well outside it.
    Sprite("offscreen", "offscreen", {20, 0, 0});
    Sprite("disabled", "disabled")->SetEnabled(false);
    Sprite("inactive", "inactive")->GetGameObject()->SetActive(false);
    GameObject* hidden = rig.World().CreateObject("hidden parent");
    Sprite("under inactive", "under", {}, hidden);
    // The child itself stays active; it is left out because its parent is not.
    hidden->SetActive(false);
    // Its left side is at 5.5 - 0.16 = 5.34, just inside, so culling has to look at the extent and
    // not only the centre.
    Sprite("edge", "edge", {5.5f, 0, 0});  // the placeholder, 0.32 units wide, across the right edge at 5.4
    Sprite("masked", "masked")->GetGameObject()->SetLayer("Hidden");
    // The mask lists the layers this camera sees. The other objects stay on the default layer, so
    // it drops only the masked one.
    camera->SetCullingMask({"Default"});
    EXPECT_EQ(Order(), (std::vector<std::string>{"shown", "edge"}));
    // With no enabled camera left, nothing is listed at all.
    camera->SetEnabled(false);
    EXPECT_TRUE(Order().empty());
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndTheFirstClears) {
    camera->SetClearColor({1, 0, 0, 1});
    camera->SetCullingMask({"Default"});
    Camera* ui = MakeCamera("ui camera", 5);
    ui->SetCullingMask({"Overlay"});
    // The two cameras see places 100 units apart, so each sprite is in view of just one of them.
    ui->GetGameObject()->SetPosition({100, 0, -10});  // looks somewhere else entirely
    ui->SetClearColor({0, 1, 0, 1});
    Sprite("hud", "hud", {100, 0, 0})->GetGameObject()->SetLayer("Overlay");
    SpriteRenderer* world = Sprite("world", "world");
    // A high order that would put it above the hud if all cameras shared one sort. It is still
    // drawn first, as its camera has the lower depth.
    world->SetSortingOrder(50);
    EXPECT_EQ(Order(), (std::vector<std::string>{"world", "hud"}));
    EXPECT_EQ(list.clearColor, (engine::Color{1, 0, 0, 1}));
    // Now below the main camera's depth of 0, so the ui camera draws first and its colour clears
    // the screen.
    ui->SetDepth(-5);
    EXPECT_EQ(Order(), (std::vector<std::string>{"hud", "world"}));
    EXPECT_EQ(list.clearColor, (engine::Color{0, 1, 0, 1}));
}

TEST_F(RenderSystemTest, SlicedSpritesKeepTheirBordersAndStretchTheMiddle) {
    // The panel is 96 pixels with 32-pixel borders.
    SpriteRenderer* r = Sprite("panel", render_test::kPanel);
    r->SetDrawMode(engine::SpriteDrawMode::Sliced);
    r->SetPivot({0, 0});
    // 400 x 200 pixels, starting at the centre of the screen because the pivot is the bottom-left
    // corner.
    r->SetSize({4, 2});
    const DrawList& l = Build();
    // Three columns by three rows, listed from the bottom row up: quad 0 is the bottom-left
    // corner, 1 the bottom middle and 8 the top-right corner.
    ASSERT_EQ(l.QuadCount(), 9u);
    ExpectNear(l.vertices[0].position, {540, 960}, "bottom-left corner");
    ExpectNear(l.vertices[2].position, {572, 992}, "corner keeps 32 pixels");
    // The right border takes the last 32 of 400 pixels, so the middle runs from 572 to 940 - 32 =
    // 908.
    ExpectNear(l.vertices[1 * 4 + 2].position, {908, 992}, "the middle stretches");
    ExpectNear(l.vertices[8 * 4 + 2].position, {940, 1160}, "top-right corner");
    ExpectNear(l.vertices[0].uv, {0, 1}, "uv of the bottom-left");
    // 32 of 96 pixels is a third of the image; v counts downward, so the upper side of the corner
    // is at 1 - 1/3.
    ExpectNear(l.vertices[2].uv, {1 / 3.0f, 2 / 3.0f}, "uv at the border");
    // Smaller than its borders: the corners shrink together and the middle goes.
    r->SetSize({0.32f, 0.32f});
    // The borders need 64 pixels and get 32, so each is halved to 16. No width is left for the
    // middle, and its empty quads are not listed, leaving the four corners.
    EXPECT_EQ(Build().QuadCount(), 4u);
    // 540 + 16 and 960 + 16.
    ExpectNear(list.vertices[2].position, {556, 976}, "half-size corner");
    // Simple mode draws the whole image once at the set size.
    r->SetDrawMode(engine::SpriteDrawMode::Simple);
    EXPECT_EQ(Build().QuadCount(), 1u);
}

TEST_F(RenderSystemTest, LinesRunTheirWidthAndColourAlongTheLength) {
    GameObject* o = rig.World().CreateObject("line");
    auto* line = o->AddComponent<engine::LineRenderer>();
    // Two segments of equal length, so the joint lies exactly halfway and takes the mean of the
    // end widths and colours.
    line->SetPoints({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    line->SetWidths(0.2f, 0.6f);
    line->SetColors({1, 0, 0, 1}, {0, 0, 1, 1});
    const DrawList& l = Build();
    // One quad per segment, so three points give two.
    ASSERT_EQ(l.QuadCount(), 2u);
    ExpectNear(l.vertices[0].position, {540, 950}, "start, half of 0.2 each side");
    // Width at the joint is (0.2 + 0.6) / 2 = 0.4, so the lower side lies 20 pixels below 960.
    ExpectNear(l.vertices[1].position, {740, 940}, "the joint, half of 0.4");
    // The second segment runs upward, so its width spreads sideways: 740 - 30 = 710.
    ExpectNear(l.vertices[4 + 2].position, {710, 1160}, "the end, half of 0.6");
    EXPECT_EQ(l.vertices[0].color, (engine::Rgba8{255, 0, 0, 255}));
    // Halfway between red and blue each channel is 127.5, which rounds to 128.
    EXPECT_EQ(l.vertices[1].color, (engine::Rgba8{128, 0, 128, 255}));
    EXPECT_EQ(l.vertices[4 + 2].color, (engine::Rgba8{0, 0, 255, 255}));
    // Local points follow the object; the multiplier scales every width.
    line->SetUseWorldSpace(false);
    line->SetWidthMultiplier(2);
    o->SetPosition({1, 1, 0});
    Build();
    // The start moves to (640, 1060). The width is 0.2 * 2 = 0.4, so the corner lies 20 pixels
    // lower, at 1040.
    ExpectNear(list.vertices[0].position, {640, 1040}, "moved start, twice as wide");
    // A single point makes no segment, so there is nothing to draw.
    line->SetPoints({{0, 0, 0}});
    EXPECT_EQ(Build().QuadCount(), 0u);
}

TEST_F(RenderSystemTest, RunsOfOneSpriteBecomeOneCommand) {
    for (int i = 0; i < 3; ++i) Sprite("red", render_test::kRedBall, {static_cast<float>(i), 0, 0});
    Sprite("blue", render_test::kBlueBall);
    Sprite("red again", render_test::kRedBall);
    const DrawList& l = Build();
    // The last red ball is not joined to the first three, because drawing it with them would put
    // it under the blue one. Only neighbours in draw order share a command.
    ASSERT_EQ(l.commands.size(), 3u);
    EXPECT_EQ(l.commands[0].quadCount, 3u);
    // Four quads of four vertices come before it.
    EXPECT_EQ(l.commands[2].firstVertex, 16u);
}

TEST_F(RenderSystemTest, TheHeadlessBackEndDrawsEachFrameWithoutRepaintingAfterWarmUp) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    // Attach takes ownership below, so this plain pointer is kept for reading the counters. It
    // must not be used after the second Attach, which replaces the back end.
    engine::HeadlessBackend* headless = backend.get();
    engine::RenderSystem::Attach(rig.World(), std::move(backend));
    const char* names[] = {render_test::kRedBall, render_test::kGreenBall, render_test::kCoin, render_test::kPanel};
    // Eight columns from -4 to 3 and five rows from 0 to 4 all fit in the view, so no quad is
    // culled and the count stays 40.
    for (int i = 0; i < 40; ++i) Sprite("s", names[i % 4], {static_cast<float>(i % 8) - 4, static_cast<float>(i / 8)});
    rig.Step();
    // Taken after the first frame, when every sprite in use has been painted, so any later rise
    // means a repaint.
    const uint64_t paints = engine::Sprites::PaintCount();
    EXPECT_EQ(headless->Stats().quads, 40u);
    rig.Step(10);
    EXPECT_EQ(engine::Sprites::PaintCount(), paints);
    // The warm-up frame and the ten after it.
    EXPECT_EQ(headless->Stats().frames, 11u);
    EXPECT_EQ(engine::RenderSystem::LastList().QuadCount(), 40u);
    // The headless back end has no picture to give back.
    EXPECT_EQ(headless->Capture(), std::nullopt);
    // Swapping the back end stops the old one.
    engine::RenderSystem::Attach(rig.World(), std::make_unique<engine::HeadlessBackend>());
    rig.Step();
    // The new back end starts its count at zero and has drawn just this frame.
    EXPECT_EQ(engine::RenderSystem::Backend()->Stats().frames, 1u);
}

// Sits on the same object as the renderer and writes down each event in order, so repeated events
// would show up as well as missing ones.
struct VisibilityLog : engine::Component, engine::VisibilityListener {
    std::vector<std::string> heard;
    void OnBecameVisible() override { heard.push_back("visible"); }
    void OnBecameInvisible() override { heard.push_back("invisible"); }
};

TEST_F(RenderSystemTest, ARendererTellsItsObjectWhenItBecomesVisibleOrInvisibleToEveryCamera) {
    engine::RenderSystem::Attach(rig.World(), std::make_unique<engine::HeadlessBackend>());
    SpriteRenderer* r = Sprite("s", "circle");
    auto* log = r->GetGameObject()->AddComponent<VisibilityLog>();
    Camera* second = MakeCamera("second", 1);
    second->GetGameObject()->SetPosition({20, 0, -10});
    // Three frames in view must give one event, since only a change is reported.
    rig.Step(3);
    EXPECT_TRUE(r->IsVisible());
    // Still seen by a camera, so this move adds no entry to the log.
    r->GetGameObject()->SetPosition({20, 0, 0});  // off the first camera, on the second
    rig.Step();
    r->GetGameObject()->SetPosition({40, 0, 0});  // off both
    rig.Step(2);
    r->GetGameObject()->SetPosition({0, 0, 0});
    rig.Step();
    r->SetEnabled(false);
    rig.Step();
    r->SetEnabled(true);
    rig.Step();
    // The second camera keeps its own mask but looks 20 units away, so no camera sees the sprite
    // any more.
    camera->SetCullingMask({"Elsewhere"});
    rig.Step();
    // The pairs come from moving out of view and back, disabling and enabling, and finally the
    // mask.
    EXPECT_EQ(log->heard, (std::vector<std::string>{"visible", "invisible", "visible", "invisible", "visible",
                                                    "invisible"}));
    EXPECT_FALSE(r->IsVisible());
    // A renderer destroyed while visible is simply forgotten.
    camera->SetCullingMask({});
    rig.Step();
    rig.World().Destroy(r->GetGameObject());
    rig.Step(2);
}

TEST_F(RenderSystemTest, AnotherScreenShapeMovesTheCentre) {
    engine::Screen::SetSize(1080, 2340);
    Sprite("s", "circle");
    const DrawList& l = Build();
    ASSERT_EQ(l.vertices.size(), 4u);
    // Same vertical scale (orthographic size over half the height): 2340 / 19.2 per unit.
    const float perUnit = 2340 / 19.2f;
    // 2340 / 19.2 is 121.875 pixels per unit, so 0.32 units are 39 pixels and the corner is at
    // (501, 1131), around the new centre (540, 1170).
    ExpectNear(l.vertices[0].position, {540 - 0.32f * perUnit, 1170 - 0.32f * perUnit}, "bottom-left");
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    engine::Screen::ResetSize();
}

// The hash is taken while the list is built: the same scene hashes the same, and any change of
// what is drawn, undone, hashes as before.
TEST_F(RenderSystemTest, TheListHashIsTheSceneAsDrawnAndNothingElse) {
    SpriteRenderer* red = Sprite("red", render_test::kRedBall, {1, 1, 0});
    SpriteRenderer* blue = Sprite("blue", render_test::kBlueBall, {-1, 2, 0});
    // Kept by value, because the list and its hash are overwritten by the builds below.
    const uint64_t rest = Build().hash;
    EXPECT_NE(rest, DrawList::kEmptyHash);
    EXPECT_EQ(Build().hash, rest) << "the same scene built again";
    struct Change {
        const char* what;
        // Passing false must restore the exact starting value, as each later change is compared
        // with the same resting hash.
        std::function<void(bool)> set;  // true: changed; false: as it was
    };
    // Each entry alters one thing: positions, colour, texture coordinates, order, sprite, view or
    // the number of quads. The first moves a sprite by only a tenth of a pixel.
    const Change changes[] = {
        {"moved a thousandth of a unit",
         [&](bool on) { red->GetGameObject()->SetPosition({on ? 1.001f : 1.0f, 1, 0}); }},
        {"alpha one step less", [&](bool on) { blue->SetColor({1, 1, 1, on ? 254 / 255.0f : 1}); }},
        {"flipped (the same corners, other texture coordinates)", [&](bool on) { red->SetFlipX(on); }},
        {"drawn in the other order", [&](bool on) { red->SetSortingOrder(on ? 1 : 0); }},
        {"another sprite", [&](bool on) { blue->SetSprite(on ? render_test::kGreenBall : render_test::kBlueBall); }},
        {"the camera moved", [&](bool on) { camera->GetGameObject()->SetPosition({on ? 0.5f : 0, 0, -10}); }},
        {"one of them hidden", [&](bool on) { blue->SetEnabled(!on); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.set(true);
        EXPECT_NE(Build().hash, rest);
        change.set(false);
        // Also shows that nothing is left over from this change before the next one starts.
        EXPECT_EQ(Build().hash, rest);
    }
    list.Clear();
    EXPECT_EQ(list.hash, DrawList::kEmptyHash);
}

// Two quads that change in the same bit (a sign each, say) still change the hash: a plain
// multiply-and-xor would let the two flips cancel.
TEST(DrawListHash, ChangesInTwoPlacesNeverCancelOut) {
    // Builds a fresh list of two quads, 10 units on a side, at the given x positions and returns
    // its hash. A negative clip means no clip is added; otherwise the single clip added has index
    // 0.
    const auto listOf = [](float x0, float x1, int32_t clip) {
        DrawList list;
        if (clip >= 0) list.AddClip({{0, 0}, {540, 960}});
        for (const float x : {x0, x1}) {
            const engine::DrawVertex quad[4] = {{{x, 1}, {0, 1}, {255, 255, 255, 255}},
                                                {{x + 10, 1}, {1, 1}, {255, 255, 255, 255}},
                                                {{x + 10, 11}, {1, 0}, {255, 255, 255, 255}},
                                                {{x, 11}, {0, 0}, {255, 255, 255, 255}}};
            list.AddQuad(3, clip, quad);
        }
        return list.hash;
    };
    const uint64_t plain = listOf(100, 200, -1);
    // 100 and -100 differ only in the sign bit, so the first corner of both quads changes in the
    // same place.
    EXPECT_NE(listOf(-100, -200, -1), plain) << "both signs flipped";
    // The same two quads in the other order, which a plain sum or xor of per-quad hashes could not
    // tell apart.
    EXPECT_NE(listOf(200, 100, -1), plain) << "the two swapped";
    // The vertices are the same as in the plain list, so the clip alone has to change the hash.
    EXPECT_NE(listOf(100, 200, 0), plain) << "clipped";
    DrawList twice;
    const int32_t first = twice.AddClip({{0, 0}, {10, 10}});
    // Already includes the first clip, so it is the value that a repeat must leave alone.
    const uint64_t once = twice.hash;
    EXPECT_EQ(twice.AddClip({{0, 0}, {10, 10}}), first) << "the same clip again is the same index";
    EXPECT_EQ(twice.hash, once) << "and adds nothing";
}

}  // namespace
