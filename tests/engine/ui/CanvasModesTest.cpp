// Canvases a camera shows and canvases placed in the world: their rect is in world units, they
// sort among the sprites, and hit testing follows the reverse of the whole draw order, overlay
// canvases over camera canvases. Nested canvases draw with their parent unless they override
// sorting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTree.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace engine::ui;

// Builds cameras, canvases, boxes and sprites, and reads back draw order and hits. The members are
// public because the lambdas in the hit test table reach them through a CanvasModesTest reference,
// which protected access would not allow from the class that TEST_F derives.
class CanvasModesTest : public ::testing::Test {
public:
    CanvasModesTest() { UiSystem::Attach(rig.World()); }
    ~CanvasModesTest() override {
        // The overlay pass and the screen size are static state that outlives the fixture, so they
        // are put back for the next test. The rig is still alive here, since members are destroyed
        // after this body.
        engine::RenderSystem::SetOverlayPass({});
        engine::Screen::ResetSize();
    }

    // Size is half the height of the view in world units. A camera with a higher depth draws
    // later, and main = false leaves out the tag, for a second camera beside the main one.
    Camera* MakeCamera(Vec3 at, float size, float depth = 0, bool main = true) {
        GameObject* o = rig.World().CreateObject("camera");
        if (main) o->SetTag(Camera::kMainCameraTag);
        o->SetPosition(at);
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographicSize(size);
        c->SetDepth(depth);
        return c;
    }
    GameObject* CameraCanvas(Camera* camera, int order = 0) {
        GameObject* o = ui_tree::Canvas(rig.World(), order, CanvasRenderMode::ScreenSpaceCamera);
        o->GetComponent<Canvas>()->SetWorldCamera(camera);
        return o;
    }
    // The red value serves as an identity: written as red / 255, it comes back from the draw list
    // as the same whole number for Reds to compare.
    GameObject* Box(GameObject* parent, const char* name, float x, float y, float w, float h, int red = 255) {
        GameObject* o = ui_tree::Box(rig.World(), parent, name, x, y, w, h);
        o->GetComponent<Image>()->SetColor({red / 255.0f, 0, 0, 1});
        return o;
    }
    engine::SpriteRenderer* Sprite(int red, int order, const char* layer = "Default") {
        auto* s = rig.World().CreateObject("sprite")->AddComponent<engine::SpriteRenderer>();
        s->SetSprite("white");
        s->SetColor({red / 255.0f, 0, 0, 1});
        s->SetSortingOrder(order);
        s->SetSortingLayer(layer);
        return s;
    }
    // The red channel of every quad in the frame's list, in draw order.
    std::vector<int> Reds() {
        engine::DrawList list;
        engine::RenderSystem::Build(rig.World(), list);
        std::vector<int> out;
        // A quad is four vertices in a row and has one colour here, so its first vertex speaks for
        // it.
        for (size_t q = 0; q < list.QuadCount(); ++q) out.push_back(list.vertices[q * 4].color.r);
        return out;
    }
    // A miss becomes a name of its own, so a test can expect it like any other result.
    std::string HitName(Vec2 p) {
        GameObject* o = UiSystem::HitTest(rig.World(), p);
        return o ? o->Name() : "(none)";
    }
    // Table tests build a new scene for each case in the same world. Cameras or canvases left from
    // the last case would add quads and take hits in the next.
    void Clear() {
        for (GameObject* root : rig.World().RootObjects()) rig.World().Destroy(root);
        rig.Step();
    }

    testing_support::TestRig rig;
};

// Compares x and y; the depth is left to the caller.
void ExpectNear(Vec3 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST_F(CanvasModesTest, ACameraCanvasCoversItsCamerasViewInWorldUnits) {
    struct Case {
        const char* name;
        int width, height;
        Vec3 camera;
        float size, aspect;  // aspect 0: the screen's
        Vec2 min, max;
    };
    // The view reaches size up and down from the camera and size * aspect to each side. At 1080 x
    // 1920 a size of 9.6 gives 9.6 * 0.5625 = 5.4 sideways. The moved camera with size 5 spans y
    // from -3 - 5 to -3 + 5, and x by 2.8125 around 2. With the aspect set to 1, size 4 gives a
    // square from -3 to 5 around 1.
    const Case cases[] = {
        {"reference screen", 1080, 1920, {0, 0, -10}, 9.6f, 0, {-5.4f, -9.6f}, {5.4f, 9.6f}},
        {"moved camera", 1080, 1920, {2, -3, -10}, 5, 0, {2 - 2.8125f, -8}, {2 + 2.8125f, 2}},
        {"tall screen", 1080, 2340, {0, 0, -10}, 11.7f, 0, {-5.4f, -11.7f}, {5.4f, 11.7f}},
        {"wide screen", 1440, 1920, {0, 0, -10}, 9.6f, 0, {-7.2f, -9.6f}, {7.2f, 9.6f}},
        {"aspect set apart from the screen", 1080, 1920, {1, 1, -10}, 4, 1, {-3, -3}, {5, 5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rig.SetScreen(k.width, k.height);
        Camera* camera = MakeCamera(k.camera, k.size);
        // Left alone when the case gives 0, so that the camera goes on following the screen.
        if (k.aspect > 0) camera->SetAspect(k.aspect);
        GameObject* canvas = CameraCanvas(camera);
        // With the cameras at z -10 this puts the canvas on the plane z = 0.
        canvas->GetComponent<Canvas>()->SetPlaneDistance(10);
        const engine::ui::WorldCorners c = canvas->GetComponent<RectTransform>()->GetWorldCorners();
        ExpectNear(c.bottomLeft, k.min, "bottom-left");
        ExpectNear(c.topRight, k.max, "top-right");
        ExpectNear(c.topLeft, {k.min.x, k.max.y}, "top-left");
        EXPECT_NEAR(c.bottomLeft.z, k.camera.z + 10, 1e-4) << "the plane distance in front of the camera";
        // The layout inside is the overlay's: canvas units do not change with the camera.
        const Vec2 size = canvas->GetComponent<RectTransform>()->Rect().Size();
        // Canvas units times the scale factor make up the whole screen in pixels, whatever the
        // camera's size, position or aspect.
        EXPECT_NEAR(size.x, static_cast<float>(k.width) / canvas->GetComponent<Canvas>()->ScaleFactor(), 1e-2);
        EXPECT_NEAR(size.y, static_cast<float>(k.height) / canvas->GetComponent<Canvas>()->ScaleFactor(), 1e-2);
        Clear();
    }
}

// Drawing, world corners and hit testing each place the rect in their own way, and all have to
// agree on one point. The camera is off the origin with a size of its own, so a forgotten offset
// or scale would show.
TEST_F(CanvasModesTest, ACameraCanvasRectsWorldCentreLiesUnderItsDrawnPoint) {
    Camera* camera = MakeCamera({3, -2, -10}, 7);
    GameObject* canvas = CameraCanvas(camera);
    auto* rect = Box(canvas, "badge", 0, 0, 120, 80)->GetComponent<RectTransform>();
    // Both anchors at one point: a quarter of 1080 and three quarters of 1920, so (270, 1440). The
    // offset of (30, -40) moves the centred pivot to (300, 1400).
    rect->SetAnchors({0.25f, 0.75f}, {0.25f, 0.75f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({30, -40});

    engine::DrawList list;
    engine::RenderSystem::Build(rig.World(), list);
    ASSERT_EQ(list.QuadCount(), 1u);
    // Vertices 0 and 2 are opposite corners, so their midpoint is the centre of the quad.
    const Vec2 drawn = (list.vertices[0].position + list.vertices[2].position) / 2;
    // Where the same layout sits on the screen: 1080 x 1920 canvas units at scale 1.
    EXPECT_NEAR(drawn.x, 270 + 30, 1e-2);
    EXPECT_NEAR(drawn.y, 1440 - 40, 1e-2);

    const engine::ui::WorldCorners c = rect->GetWorldCorners();
    const Vec3 centre = (c.bottomLeft + c.topRight) / 2;
    // Seven world units cover half the screen's 1920 pixels. The drawn point (300, 1400) is 240
    // pixels left of and 440 above the screen centre, so the world centre is near (1.25, 1.21),
    // and projecting it must lead back to the same pixels.
    const Vec3 screen = camera->WorldToScreenPoint(centre);
    EXPECT_NEAR(screen.x, drawn.x, 1e-2);
    EXPECT_NEAR(screen.y, drawn.y, 1e-2);
    EXPECT_EQ(HitName(drawn), "badge");
    // The badge is 120 wide, so 70 to the right of its centre is 10 past its edge.
    EXPECT_EQ(HitName(drawn + Vec2{70, 0}), "(none)");
}

// Goes both ways, world to screen to world and back from the screen, so an error in one direction
// is not hidden by starting from the same side each time.
TEST_F(CanvasModesTest, WorldAndScreenPointsRoundTrip) {
    struct Case {
        Vec3 camera;
        float size, aspect;
    };
    const Case cameras[] = {{{0, 0, -10}, 9.6f, 0}, {{4, -7, -10}, 3, 0}, {{-1, 2, 0}, 12, 1.5f}};
    const Vec3 points[] = {{0, 0, 0}, {1.25f, -3.5f, 0}, {-40, 17, 5}};
    for (const Case& k : cameras) {
        Camera* camera = MakeCamera(k.camera, k.size);
        if (k.aspect > 0) camera->SetAspect(k.aspect);
        for (const Vec3& p : points) {
            // The screen point has to carry the depth in its z, or the point at z 5 could not come
            // back.
            const Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
            EXPECT_NEAR(back.z, p.z, 1e-3);
            // Reuses the points as pixels around (540, 960): (1.25, -3.5) becomes (552.5, 925), at
            // depth 3.
            const Vec3 s{p.x * 10 + 540, p.y * 10 + 960, 3};
            const Vec3 again = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s));
            EXPECT_NEAR(again.x, s.x, 1e-2);
            EXPECT_NEAR(again.y, s.y, 1e-2);
        }
        Clear();
    }
}

TEST_F(CanvasModesTest, CameraCanvasesSortAmongTheSpritesAndOverlaysFollow) {
    struct Case {
        const char* name;
        const char* layer;
        int order;
        std::vector<int> expected;  // reds: sprites 10 (order 0) and 30 (order 10), canvas 20, overlay 40
    };
    // The canvas at order 5 falls between the sprites at 0 and 10, and at -1 below both. In the UI
    // layer it comes after both in spite of order -100, since layers are compared before orders.
    const Case cases[] = {
        {"between the sprites", "Default", 5, {10, 20, 30, 40}},
        {"below both", "Default", -1, {20, 10, 30, 40}},
        {"a later layer beats any order", "UI", -100, {10, 30, 20, 40}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camera* camera = MakeCamera({0, 0, -10}, 9.6f);
        Sprite(10, 0);
        Sprite(30, 10);
        GameObject* canvas = CameraCanvas(camera, k.order);
        canvas->GetComponent<Canvas>()->SetSortingLayer(k.layer);
        Box(canvas, "camera box", 0, 0, 100, 100, 20);
        // The overlay has the lowest order of most cases here and is still drawn last: its order
        // counts among overlays, not against what the cameras draw.
        Box(ui_tree::Canvas(rig.World(), -50), "overlay box", 0, 0, 100, 100, 40);
        EXPECT_EQ(Reds(), k.expected);
        Clear();
    }
}

TEST_F(CanvasModesTest, OnlyItsOwnCameraDrawsACameraCanvas) {
    // The first camera has the lower depth and draws first. Both see the same view, so each draws
    // the sprite.
    Camera* first = MakeCamera({0, 0, -10}, 9.6f, 0);
    Camera* second = MakeCamera({0, 0, -10}, 9.6f, 1, false);
    (void)first;
    Sprite(10, 0);
    Box(CameraCanvas(second), "box", 0, 0, 100, 100, 20);
    EXPECT_EQ(Reds(), (std::vector<int>{10, 10, 20})) << "the sprite twice, the canvas in the second pass only";

    // Without a live camera it falls back to the overlay pass.
    second->SetEnabled(false);
    EXPECT_EQ(Reds(), (std::vector<int>{10, 20}));
    EXPECT_EQ(HitName({50, 50}), "box");
}

TEST_F(CanvasModesTest, HitTestingFollowsTheReverseOfTheWholeDrawOrder) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the fixture and the
        // main camera as arguments.
        void (*build)(CanvasModesTest&, Camera*);
        const char* expected;
    };
    const Case cases[] = {
        {"overlay over a camera canvas of higher order",
         [](CanvasModesTest& t, Camera* cam) {
             // All boxes are 400 x 400 at the same corner, so each lies under the tested point and
             // the sorting alone decides. The expected winner is built first here, which rules out
             // creation order as the reason.
             t.Box(ui_tree::Canvas(t.rig.World(), 0), "overlay", 0, 0, 400, 400);
             t.Box(t.CameraCanvas(cam, 100), "camera", 0, 0, 400, 400);
         },
         "overlay"},
        {"camera canvases by sorting order",
         [](CanvasModesTest& t, Camera* cam) {
             t.Box(t.CameraCanvas(cam, 3), "upper", 0, 0, 400, 400);
             t.Box(t.CameraCanvas(cam, 1), "lower", 0, 0, 400, 400);
         },
         "upper"},
        {"camera canvases by sorting layer before order",
         [](CanvasModesTest& t, Camera* cam) {
             GameObject* ui = t.CameraCanvas(cam, -5);
             ui->GetComponent<Canvas>()->SetSortingLayer("UI");
             t.Box(ui, "ui layer", 0, 0, 400, 400);
             t.Box(t.CameraCanvas(cam, 50), "default layer", 0, 0, 400, 400);
         },
         "ui layer"},
        {"a later camera's canvas over an earlier one's",
         [](CanvasModesTest& t, Camera* cam) {
             // The higher depth makes this camera draw later, so its canvas of order 0 lies over
             // one of order 99 on the main camera.
             Camera* later = t.MakeCamera({0, 0, -10}, 9.6f, 5, false);
             t.Box(t.CameraCanvas(later, 0), "later camera", 0, 0, 400, 400);
             t.Box(t.CameraCanvas(cam, 99), "earlier camera", 0, 0, 400, 400);
         },
         "later camera"},
        {"a nested canvas overriding sorting rises above another root",
         [](CanvasModesTest& t, Camera*) {
             GameObject* root = ui_tree::Canvas(t.rig.World(), 0);
             GameObject* nested = ui_tree::Canvas(t.rig.World(), 10, CanvasRenderMode::ScreenSpaceOverlay, root);
             // Lets the nested canvas be sorted by its own 10 against the other root's 5; its
             // parent's order is 0.
             nested->GetComponent<Canvas>()->SetOverrideSorting(true);
             // Stretched over the whole parent with no extra size, so its corner, and with it the
             // box inside, sits where the other root's does.
             nested->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
             nested->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
             t.Box(nested, "nested", 0, 0, 400, 400);
             t.Box(ui_tree::Canvas(t.rig.World(), 5), "other root", 0, 0, 400, 400);
         },
         "nested"},
        {"a nested canvas without override stays with its parent",
         [](CanvasModesTest& t, Camera*) {
             GameObject* root = ui_tree::Canvas(t.rig.World(), 0);
             // The same tree without the override: the order of 10 has no effect, the nested
             // canvas goes with its parent at 0, and the root at 5 lies on top.
             GameObject* nested = ui_tree::Canvas(t.rig.World(), 10, CanvasRenderMode::ScreenSpaceOverlay, root);
             nested->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
             nested->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
             t.Box(nested, "nested", 0, 0, 400, 400);
             t.Box(ui_tree::Canvas(t.rig.World(), 5), "other root", 0, 0, 400, 400);
         },
         "other root"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camera* camera = MakeCamera({0, 0, -10}, 9.6f);
        k.build(*this, camera);
        EXPECT_EQ(HitName({200, 200}), k.expected);
        // The same order as drawn: the expected target's quad is the last one under the point.
        std::vector<UiGraphic> graphics;
        UiSystem::Collect(rig.World(), graphics);
        // Stops the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(graphics.empty());
        EXPECT_EQ(graphics.back().graphic->GetGameObject()->Name(), k.expected);
        Clear();
    }
}

TEST_F(CanvasModesTest, AWorldSpaceCanvasIsPlacedAndDrawnInWorldUnits) {
    Camera* camera = MakeCamera({0, 0, -10}, 9.6f);
    GameObject* o = ui_tree::Canvas(rig.World(), 0, CanvasRenderMode::WorldSpace);
    o->SetPosition({3, 4, 0});
    // One canvas unit becomes 0.01 world units, so 200 x 100 is 2 x 1 in the world. Centred on (3,
    // 4), it spans (2, 3.5) to (4, 4.5).
    o->SetLocalScale({0.01f, 0.01f, 1});
    o->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    GameObject* face = Box(o, "face", 0, 0, 200, 100);
    const engine::ui::WorldCorners c = face->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectNear(c.bottomLeft, {2, 3.5f}, "bottom-left");
    ExpectNear(c.topRight, {4, 4.5f}, "top-right");

    engine::DrawList list;
    engine::RenderSystem::Build(rig.World(), list);
    ASSERT_EQ(list.QuadCount(), 1u);
    // The draw list holds screen pixels even for a canvas in the world. At size 9.6 a unit is 100
    // pixels, so the corner (2, 3.5) lands at (740, 1310), and vertex 0 is the bottom-left one.
    const Vec3 want = camera->WorldToScreenPoint({2, 3.5f, 0});
    EXPECT_NEAR(list.vertices[0].position.x, want.x, 1e-2);
    EXPECT_NEAR(list.vertices[0].position.y, want.y, 1e-2);
    const Vec2 centre = camera->WorldToScreenPoint({3, 4, 0}).XY();
    EXPECT_EQ(HitName(centre), "face") << "pointers reach it through the main camera";
    // The middle of the screen is the world origin, which lies outside the canvas.
    EXPECT_EQ(HitName({540, 960}), "(none)");
}

}  // namespace
