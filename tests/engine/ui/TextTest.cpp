// The Text widget: drawn through the UI walk from one cached raster, redone only when what it
// shows changes, tinted (not rasterised again) by colour and group alpha.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTree.h"
#include "tests/support/TestRig.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

// Made before main, so it is destroyed after any function-local static first used later on.
std::unique_ptr<engine::World> gLeftAtExit;

class TextTest : public ::testing::Test {
public:
    TextTest() {
        canvas = ui_tree::Canvas(rig.World());
        label = ui_tree::Box(rig.World(), canvas, "label", 100, 200, 400, 120, false);
        text = label->AddComponent<Text>();
        text->SetText("Hello <b>world</b>");
    }
    engine::DrawList Draw() {
        engine::DrawList list;
        UiSystem::Draw(rig.World(), list);
        return list;
    }

    testing_support::TestRig rig;
    GameObject* canvas;
    GameObject* label;
    Text* text;
};

TEST_F(TextTest, DrawsOneQuadOverItsRectFromItsOwnSprite) {
    const engine::DrawList list = Draw();
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(list.commands[0].sprite, engine::Sprites::IdOf(text->SpriteName()));
    EXPECT_EQ(list.vertices[0].position, (Vec2{100, 200}));
    EXPECT_EQ(list.vertices[2].position, (Vec2{500, 320}));
    const engine::Image& raster = engine::Sprites::Get(text->SpriteName()).image;
    EXPECT_EQ(raster.Width(), 400);
    EXPECT_EQ(raster.Height(), 120);
    EXPECT_GT(raster.CountVisible(), 0);
}

TEST_F(TextTest, RasterisesOnlyWhenWhatItShowsChanges) {
    struct Case {
        const char* name;
        std::function<void(TextTest&)> change;
        bool rasterises;
    };
    const Case cases[] = {
        {"nothing", [](TextTest&) {}, false},
        {"the same text again", [](TextTest& t) { t.text->SetText("Hello <b>world</b>"); }, false},
        {"colour", [](TextTest& t) { t.text->SetColor({1, 0, 0, 0.5f}); }, false},
        {"moved", [](TextTest& t) { t.label->SetLocalPosition({300, 300, 0}); }, false},
        {"group alpha", [](TextTest& t) { t.canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }, false},
        {"other text", [](TextTest& t) { t.text->SetText("Bye"); }, true},
        {"font size", [](TextTest& t) { t.text->SetFontSize(48); }, true},
        {"alignment", [](TextTest& t) { t.text->SetAlignment(TextAnchor::MiddleCenter); }, true},
        {"line spacing", [](TextTest& t) { t.text->SetLineSpacing(1.5f); }, true},
        {"wrap", [](TextTest& t) { t.text->SetWrap(false); }, true},
        {"rect size", [](TextTest& t) { t.label->GetComponent<RectTransform>()->SetSizeDelta({300, 120}); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Draw();
        const int64_t rasters = TextRaster::TotalRasterCount();
        const uint64_t version = engine::Sprites::Get(text->SpriteName()).version;
        k.change(*this);
        for (int frame = 0; frame < 5; ++frame) Draw();
        EXPECT_EQ(TextRaster::TotalRasterCount() - rasters, k.rasterises ? 1 : 0);
        EXPECT_EQ(engine::Sprites::Get(text->SpriteName()).version != version, k.rasterises)
            << "the sprite is handed over again exactly when rasterised";
    }
}

TEST_F(TextTest, ColourAndGroupAlphaTintTheQuad) {
    text->SetColor({1, 0.5f, 0, 0.5f});
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    const engine::DrawList list = Draw();
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(list.vertices[0].color.r, 255);
    EXPECT_NEAR(list.vertices[0].color.g, 128, 1);
    EXPECT_EQ(list.vertices[0].color.b, 0);
    EXPECT_NEAR(list.vertices[0].color.a, 64, 1);
    EXPECT_EQ(text->Style().color, (engine::Color{1, 0.5f, 0, 0.5f})) << "the style reports the colour set";
}

TEST_F(TextTest, NothingIsDrawnForAnEmptyTextOrAnEmptyRect) {
    text->SetText("");
    EXPECT_EQ(Draw().QuadCount(), 0u);
    text->SetText("x");
    label->GetComponent<RectTransform>()->SetSizeDelta({0, 50});
    EXPECT_EQ(Draw().QuadCount(), 0u);
    label->GetComponent<RectTransform>()->SetSizeDelta({50, 50});
    EXPECT_EQ(Draw().QuadCount(), 1u);
}

TEST_F(TextTest, TakesHitsOnlyAsARaycastTarget) {
    GameObject* below = ui_tree::Box(rig.World(), canvas, "below", 100, 200, 400, 120);
    below->SetAsFirstSibling();  // the label is drawn above it
    const auto hit = [this] {
        GameObject* o = UiSystem::HitTest(rig.World(), {150, 250});
        return o ? o->Name() : "(none)";
    };
    EXPECT_FALSE(text->RaycastTarget());
    EXPECT_EQ(hit(), "below");
    text->SetRaycastTarget(true);
    EXPECT_EQ(hit(), "label");
}

TEST_F(TextTest, PreferredSizeIsTheLayoutsWithinTheBound) {
    text->SetText("one two three four five six seven");
    text->SetFontSize(30);
    for (const Vec2 bound : {Vec2{0, 0}, Vec2{200, 0}, Vec2{200, 40}}) {
        SCOPED_TRACE(std::to_string(bound.x) + " x " + std::to_string(bound.y));
        const Vec2 want = PreferredTextSize(text->GetText(), text->Style(), bound);
        EXPECT_EQ(text->PreferredSize(bound), want);
        EXPECT_GT(want.x, 0);
    }
    EXPECT_GT(text->PreferredSize({200, 0}).y, text->PreferredSize({0, 0}).y) << "wrapping adds lines";
}

TEST_F(TextTest, SpriteNamesOfDestroyedTextsAreReused) {
    Draw();
    const std::string first = text->SpriteName();
    rig.World().Destroy(label);
    rig.Step();
    EXPECT_TRUE(engine::Sprites::Get(first).image.Empty()) << "its pixels are let go";
    GameObject* again = ui_tree::Box(rig.World(), canvas, "again", 0, 0, 100, 50, false);
    EXPECT_EQ(again->AddComponent<Text>()->SpriteName(), first);
}

// A scene still alive when the process ends (a global, a leaked singleton's children) lets its
// texts go during static teardown, after statics first used at run time are gone.
TEST(TextTeardownTest, ATextDestroyedAtExitReleasesItsSpriteSafely) {
    EXPECT_EXIT(
        {
            gLeftAtExit = std::make_unique<engine::World>();
            GameObject* canvas = ui_tree::Canvas(*gLeftAtExit);
            GameObject* label = ui_tree::Box(*gLeftAtExit, canvas, "label", 0, 0, 300, 80, false);
            label->AddComponent<Text>()->SetText("still here");
            engine::DrawList list;
            UiSystem::Draw(*gLeftAtExit, list);  // gives the text its pixels
            std::exit(list.QuadCount() == 1 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
