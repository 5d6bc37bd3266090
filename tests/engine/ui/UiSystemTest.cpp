// The UI's one traversal: overlay canvases drawn after the cameras in canvas and hierarchy order,
// hit testing in exactly the reverse, pointer events from scripted input, and buttons.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/TestSprites.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

// Records every pointer event it hears, as "down0", "click1", "begin0" ...
class Recorder : public engine::Component, public PointerHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(const PointerEvent& e) override { Log("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Log("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Log("click", e); }
    void OnBeginDrag(const PointerEvent& e) override { Log("begin", e); }
    void OnDrag(const PointerEvent& e) override {
        if (events.empty() || events.back() != "drag") events.push_back("drag");  // once per run
        (void)e;
    }
    void OnEndDrag(const PointerEvent& e) override { Log("end", e); }

private:
    void Log(const char* what, const PointerEvent& e) { events.push_back(what + std::to_string(e.button)); }
};

class CountingButton : public Button {
public:
    int handled = 0;

protected:
    void HandleClick() override {
        ++handled;
        Button::HandleClick();
    }
};

class UiSystemTest : public ::testing::Test {
public:
    UiSystemTest() { UiSystem::Attach(rig.World()); }
    ~UiSystemTest() override { engine::RenderSystem::SetOverlayPass({}); }

    GameObject* MakeCanvas(int order = 0) {
        GameObject* o = rig.World().CreateObject("canvas");
        o->AddComponent<Canvas>()->SetSortingOrder(order);
        o->AddComponent<CanvasScaler>();
        o->AddComponent<RectTransform>();
        return o;
    }
    // A rect at (x, y) from its parent's bottom-left, w x h; with an image unless told otherwise.
    GameObject* Box(GameObject* parent, const char* name, float x, float y, float w, float h, bool image = true) {
        GameObject* o = rig.World().CreateObject(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition({x, y});
        r->SetSizeDelta({w, h});
        if (image) o->AddComponent<Image>();
        return o;
    }
    std::string HitName(Vec2 p) {
        GameObject* o = UiSystem::HitTest(rig.World(), p);
        return o ? o->Name() : "(none)";
    }

    testing_support::TestRig rig;
};

TEST_F(UiSystemTest, OverlayCanvasesDrawAfterTheCamerasByOrderThenHierarchy) {
    GameObject* cam = rig.World().CreateObject("camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->AddComponent<engine::Camera>();
    rig.World().CreateObject("sprite")->AddComponent<engine::SpriteRenderer>()->SetSprite("white");

    // Created first but sorted later: order 1 draws over order 0.
    GameObject* upper = MakeCanvas(1);
    GameObject* a1 = Box(upper, "a1", 0, 0, 100, 100);
    GameObject* a1c = Box(a1, "a1c", 0, 0, 50, 50);
    GameObject* a2 = Box(upper, "a2", 0, 0, 100, 100);
    GameObject* lower = MakeCanvas(0);
    GameObject* b1 = Box(lower, "b1", 0, 0, 100, 100);
    // Tag each image by its red channel; the group halves a1 and its child again.
    const std::pair<GameObject*, int> tags[] = {{b1, 10}, {a1, 20}, {a1c, 30}, {a2, 40}};
    for (auto [o, red] : tags) o->GetComponent<Image>()->SetColor({red / 255.0f, 0, 0, 1});
    a1->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    a1c->GetComponent<Image>()->SetColor({30 / 255.0f, 0, 0, 0.5f});

    engine::DrawList list;
    engine::RenderSystem::Build(rig.World(), list);
    ASSERT_EQ(list.QuadCount(), 5u);
    EXPECT_EQ(list.vertices[0].color.r, 255) << "the camera's sprite first";
    const int expectedRed[] = {10, 20, 30, 40};
    const int expectedAlpha[] = {255, 128, 64, 255};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.vertices[(i + 1) * 4].color.r, expectedRed[i]) << "quad " << i + 1;
        EXPECT_NEAR(list.vertices[(i + 1) * 4].color.a, expectedAlpha[i], 1) << "quad " << i + 1;
    }
}

TEST_F(UiSystemTest, TheDrawPhaseListCarriesTheCanvasWithoutAnyCamera) {
    engine::RenderSystem::Attach(rig.World(), std::make_unique<engine::HeadlessBackend>());
    Box(MakeCanvas(), "panel", 10, 20, 300, 400);
    rig.Step();
    const engine::DrawList& list = engine::RenderSystem::LastList();
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(list.vertices[2].position, (Vec2{310, 420}));
    engine::RenderSystem::Detach();
}

TEST_F(UiSystemTest, ImageTypesCutTheRectIntoQuads) {
    render_test::RegisterTestSprites();
    const engine::SpriteData& panel = engine::Sprites::Get(render_test::kPanel);
    const engine::SpriteBorder b = panel.border;
    ASSERT_GT(b.left + b.bottom, 0) << "the panel sprite is sliced";
    struct Case {
        const char* name;
        ImageType type;
        FillMethod method;
        float amount;
        size_t quads;
        Vec2 firstQuadSize;  // bottom-left quad
    };
    const Case cases[] = {
        {"simple", ImageType::Simple, FillMethod::Horizontal, 1, 1, {400, 200}},
        {"filled a quarter across", ImageType::Filled, FillMethod::Horizontal, 0.25f, 1, {100, 200}},
        {"filled half up", ImageType::Filled, FillMethod::Vertical, 0.5f, 1, {400, 100}},
        {"filled nothing", ImageType::Filled, FillMethod::Vertical, 0, 0, {}},
        {"sliced", ImageType::Sliced, FillMethod::Horizontal, 1, 9,
         {static_cast<float>(b.left), static_cast<float>(b.bottom)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* canvas = MakeCanvas();
        auto* image = Box(canvas, "image", 100, 200, 400, 200)->GetComponent<Image>();
        image->SetSprite(render_test::kPanel);
        image->SetType(k.type);
        image->SetFillMethod(k.method);
        image->SetFillAmount(k.amount);
        engine::DrawList list;
        UiSystem::Draw(rig.World(), list);
        ASSERT_EQ(list.QuadCount(), k.quads);
        if (k.quads) {
            EXPECT_FLOAT_EQ(list.vertices[0].position.x, 100);
            EXPECT_FLOAT_EQ(list.vertices[0].position.y, 200);
            EXPECT_FLOAT_EQ(list.vertices[2].position.x - 100, k.firstQuadSize.x);
            EXPECT_FLOAT_EQ(list.vertices[2].position.y - 200, k.firstQuadSize.y);
        }
        rig.World().Destroy(canvas);
        rig.Step();
    }
}

TEST_F(UiSystemTest, HitTestingFindsTheTopMostTargetInReverseDrawOrder) {
    struct Case {
        const char* name;
        std::function<void(UiSystemTest&, GameObject* canvas)> build;
        std::string expected;
    };
    const Case cases[] = {
        {"later sibling wins",
         [](UiSystemTest& t, GameObject* c) { t.Box(c, "first", 0, 0, 200, 200), t.Box(c, "second", 100, 100, 200, 200); },
         "second"},
        {"child over its parent",
         [](UiSystemTest& t, GameObject* c) { t.Box(t.Box(c, "parent", 0, 0, 400, 400), "child", 100, 100, 100, 100); },
         "child"},
        {"dimming panel at alpha 0 still blocks",
         [](UiSystemTest& t, GameObject* c) {
             t.Box(c, "button", 100, 100, 100, 100);
             t.Box(c, "dim", 0, 0, 1080, 1920)->GetComponent<Image>()->SetColor({0, 0, 0, 0});
         },
         "dim"},
        {"group at alpha 0 still blocks",
         [](UiSystemTest& t, GameObject* c) {
             t.Box(c, "button", 100, 100, 100, 100);
             t.Box(c, "dim", 0, 0, 1080, 1920)->AddComponent<CanvasGroup>()->SetAlpha(0);
         },
         "dim"},
        {"non-blocking group lets the pointer through",
         [](UiSystemTest& t, GameObject* c) {
             t.Box(c, "below", 100, 100, 100, 100);
             GameObject* over = t.Box(c, "over", 0, 0, 400, 400, false);
             over->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             t.Box(over, "inside", 0, 0, 400, 400);
         },
         "below"},
        {"non-interactable group still blocks",
         [](UiSystemTest& t, GameObject* c) {
             t.Box(c, "below", 100, 100, 100, 100);
             t.Box(c, "locked", 0, 0, 400, 400)->AddComponent<CanvasGroup>()->SetInteractable(false);
         },
         "locked"},
        {"not a raycast target",
         [](UiSystemTest& t, GameObject* c) {
             t.Box(c, "below", 100, 100, 100, 100);
             t.Box(c, "label", 0, 0, 400, 400)->GetComponent<Image>()->SetRaycastTarget(false);
         },
         "below"},
        {"inactive object skipped",
         [](UiSystemTest& t, GameObject* c) {
             t.Box(c, "below", 100, 100, 100, 100);
             t.Box(c, "hidden", 0, 0, 400, 400)->SetActive(false);
         },
         "below"},
        {"higher canvas order wins over later hierarchy",
         [](UiSystemTest& t, GameObject* c) {
             c->GetComponent<Canvas>()->SetSortingOrder(5);
             t.Box(c, "top", 0, 0, 400, 400);
             t.Box(t.MakeCanvas(0), "bottom", 0, 0, 400, 400);
         },
         "top"},
        {"nothing under the point",
         [](UiSystemTest& t, GameObject* c) { t.Box(c, "away", 500, 500, 100, 100); }, "(none)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* canvas = MakeCanvas();
        k.build(*this, canvas);
        EXPECT_EQ(HitName({150, 150}), k.expected);
        EXPECT_EQ(UiSystem::IsPointerOverUi(rig.World(), {150, 150}), k.expected != "(none)");
        for (GameObject* root : rig.World().RootObjects()) rig.World().Destroy(root);
        rig.Step();
    }
}

TEST_F(UiSystemTest, PointerEventsReachTheNearestHandlerAndADragCancelsTheClick) {
    struct Case {
        const char* name;
        std::function<void(engine::ScriptedInput&, uint64_t frame)> script;
        std::vector<std::string> expected;
    };
    const Vec2 at{150, 150};
    const Case cases[] = {
        {"left click", [at](auto& s, uint64_t f) { s.Press(f, at).Release(f + 1, at); }, {"down0", "up0", "click0"}},
        {"right click", [at](auto& s, uint64_t f) { s.Press(f, at, 1).Release(f + 1, at, 1); }, {"down1", "up1", "click1"}},
        {"middle click", [at](auto& s, uint64_t f) { s.Press(f, at, 2).Release(f + 1, at, 2); }, {"down2", "up2", "click2"}},
        {"a small wobble is still a click",
         [at](auto& s, uint64_t f) { s.Press(f, at).Move(f + 1, {156, 156}).Release(f + 2, {156, 156}); },
         {"down0", "up0", "click0"}},
        {"a drag past the threshold cancels the click",
         [at](auto& s, uint64_t f) { s.Drag(f, f + 4, at, {190, 150}); },
         {"down0", "begin0", "drag", "up0", "end0"}},
        {"released just off the target, short of a drag",
         [](auto& s, uint64_t f) { s.Press(f, {195, 150}).Release(f + 1, {204, 150}); }, {"down0", "up0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* canvas = MakeCanvas();
        // The handler sits on a parent without an image: the hit on the child reaches it.
        GameObject* holder = Box(canvas, "holder", 0, 0, 400, 400, false);
        auto* recorder = holder->AddComponent<Recorder>();
        Box(holder, "face", 100, 100, 100, 100);
        k.script(rig.Script(), rig.NextFrame());
        rig.Step(8);
        EXPECT_EQ(recorder->events, k.expected);
        rig.World().Destroy(canvas);
        rig.Step();
    }
}

TEST_F(UiSystemTest, ButtonsClickOnlyWhileInteractable) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Box(canvas, "panel", 0, 0, 400, 400, false);
    GameObject* face = Box(panel, "button", 100, 100, 100, 100);
    auto* button = face->AddComponent<CountingButton>();
    int clicks = 0;
    const engine::NoticeToken token = button->OnClick().Add([&clicks] { ++clicks; });

    rig.Script().Press(rig.NextFrame(), {150, 150}).Release(rig.NextFrame() + 1, {150, 150});
    rig.Step(3);
    EXPECT_EQ(clicks, 1) << "left click";

    rig.Script().Press(rig.NextFrame(), {150, 150}, 1).Release(rig.NextFrame() + 1, {150, 150}, 1);
    rig.Step(3);
    EXPECT_EQ(clicks, 1) << "a right click is not a button click";

    button->Click();
    EXPECT_EQ(clicks, 2) << "programmatic click";
    EXPECT_EQ(button->handled, 2) << "both went through the virtual handler";

    button->SetInteractable(false);
    button->Click();
    EXPECT_EQ(clicks, 2) << "not interactable";
    button->SetInteractable(true);

    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    rig.Script().Press(rig.NextFrame(), {150, 150}).Release(rig.NextFrame() + 1, {150, 150});
    rig.Step(3);
    button->Click();
    EXPECT_EQ(clicks, 2) << "inside a non-interactable group";
    group->SetInteractable(true);

    EXPECT_TRUE(button->OnClick().Remove(token));
    button->OnClick().Add([&clicks] { clicks += 10; });
    button->OnClick().Add([&clicks] { clicks += 100; });
    button->Click();
    EXPECT_EQ(clicks, 112) << "removed one, added two";
    button->OnClick().Clear();
    button->Click();
    EXPECT_EQ(clicks, 112) << "all removed";
}

}  // namespace
