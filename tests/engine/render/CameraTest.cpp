// The orthographic camera's mapping between the world and the logical screen, and finding the
// main camera.

#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Camera;
using engine::Vec3;

class CameraTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::ResetSize(); }

    Camera* MakeCamera(Vec3 at, float size, const char* tag = Camera::kMainCameraTag) {
        engine::GameObject* o = rig.World().CreateObject("camera");
        o->SetTag(tag);
        o->SetPosition(at);
        Camera* c = o->AddComponent<Camera>();
        c->SetOrthographicSize(size);
        return c;
    }

    testing_support::TestRig rig;
};

TEST_F(CameraTest, WorldPointsMapOntoTheScreenWithYUpFromTheBottomLeft) {
    // 1080 x 1920 with a half height of 6: 160 pixels per world unit on both axes.
    Camera* c = MakeCamera({1, 2, -10}, 6);
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    const Case cases[] = {
        {{1, 2, 0}, {540, 960, 10}},     // the camera's own point is the screen centre
        {{1, -4, 0}, {540, 0, 10}},      // the bottom edge
        {{1, 8, 0}, {540, 1920, 10}},    // the top edge
        {{1, 0, 0}, {540, 640, 10}},     // exactly a third of the height: whole pixels
        {{-2.375f, 2, 0}, {0, 960, 10}}, // the left edge (half width 3.375)
        {{4.375f, 2, 5}, {1080, 960, 15}},
    };
    for (const Case& k : cases) {
        const Vec3 s = c->WorldToScreenPoint(k.world);
        EXPECT_FLOAT_EQ(s.x, k.screen.x) << k.world.x << "," << k.world.y;
        EXPECT_FLOAT_EQ(s.y, k.screen.y) << k.world.x << "," << k.world.y;
        EXPECT_FLOAT_EQ(s.z, k.screen.z);
        const Vec3 back = c->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, k.world.x, 1e-5);
        EXPECT_NEAR(back.y, k.world.y, 1e-5);
        EXPECT_NEAR(back.z, k.world.z, 1e-5);
    }
}

TEST_F(CameraTest, AnExplicitAspectAndAnotherScreenSizeChangeTheMapping) {
    engine::Screen::SetSize(1000, 2000);
    Camera* c = MakeCamera({0, 0, 0}, 5);
    EXPECT_FLOAT_EQ(c->Aspect(), 0.5f);
    EXPECT_FLOAT_EQ(c->WorldToScreenPoint({2.5f, 5, 0}).x, 1000);
    EXPECT_FLOAT_EQ(c->WorldToScreenPoint({2.5f, 5, 0}).y, 2000);
    c->SetAspect(1.0f);  // the view is now 10 units wide over 1000 pixels
    EXPECT_FLOAT_EQ(c->WorldToScreenPoint({5, 0, 0}).x, 1000);
    EXPECT_FLOAT_EQ(c->ScreenToWorldPoint({0, 0, 0}).x, -5);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);
    MakeCamera({}, 5, "Untagged");  // made first, never the main one
    Camera* first = MakeCamera({}, 5);
    Camera* second = MakeCamera({}, 5);
    EXPECT_EQ(Camera::Main(), first);
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
