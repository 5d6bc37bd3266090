// The designers' side of the chapter records: a chapter's map area with its pins, and the scene
// component that keeps the records beside the map areas they were laid out on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Chapter.h"
#include "game/board/ChapterData.h"
#include "game/board/CreateChapterData.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using engine::GameObject;

// Each test gets a fresh fixture from gtest, and with it a fresh rig and world. The areas are
// built as real scene objects in that world, so the pointers handed back are for use inside the
// one test that asked for them.
class ContentDesign : public ::testing::Test {
protected:
    // A map area with `pins` pins under its button parent.
    Chapter* Area(const std::string& name, int pins) {
        engine::World& world = rig.World();
        GameObject* root = world.CreateObject(name);
        auto* chapter = root->AddComponent<Chapter>();
        chapter->rectPathStart = world.CreateObject("PathStart", root)->AddComponent<engine::ui::RectTransform>();
        chapter->rectPathEnd = world.CreateObject("PathEnd", root)->AddComponent<engine::ui::RectTransform>();
        GameObject* buttons = world.CreateObject("Buttons", root);
        // The pins are made in number order, so the name of each tells its place under the parent:
        // Area("Chapter1", 3) gives Pin0, Pin1 and Pin2. With 0 pins the parent is still there,
        // only without children.
        for (int i = 0; i < pins; ++i) world.CreateObject("Pin" + std::to_string(i), buttons);
        chapter->GOButtonsParent = buttons;
        return chapter;
    }

    testing_support::TestRig rig;
};

// Valid numbers run from 0 to one below the count of children. Outside that range the lookup
// answers null and logs one line instead of failing.
TEST_F(ContentDesign, APinIsTheButtonParentsChildAtItsNumber) {
    Chapter* chapter = Area("Chapter1", 3);
    EXPECT_EQ(chapter->getPinNumber(0)->Name(), "Pin0");
    EXPECT_EQ(chapter->getPinNumber(2)->Name(), "Pin2");
    EXPECT_EQ(rig.CountLogs("has no pin"), 0);

    Chapter* bare = Area("Chapter2", 0);
    // Clearing the reference makes a different case from an area of 0 pins, which still has a
    // button parent to ask.
    bare->GOButtonsParent = {};
    const struct {
        const char* name;
        Chapter* chapter;
        int pin;
    } missing[] = {
        {"past the last pin", chapter, 3},
        {"below the first pin", chapter, -1},
        {"no button parent", bare, 0},
    };
    for (const auto& c : missing) {
        SCOPED_TRACE(c.name);
        // One rig serves all three cases and its log keeps growing, so each case compares with the
        // count taken just before its own lookup.
        const int before = rig.CountLogs("has no pin");
        EXPECT_EQ(c.chapter->getPinNumber(c.pin), nullptr);
        EXPECT_EQ(rig.CountLogs("has no pin"), before + 1);
    }
}

TEST_F(ContentDesign, TheDesignersComponentKeepsItsOwnRecordsAndTheirMapAreas) {
    // Plain records are filled first and handed over by assignment, so the later change to the
    // source can show whether the component shares them.
    std::vector<ChapterData> records(2);
    records[0].chapterNumber = 1;
    records[0].startLevel = 1;
    records[0].pinTransforms = {{0.2f, 0.1f}, {0.6f, 0.3f}};
    records[0].levels.resize(2);
    records[0].levels[1].Number = 2;
    records[0].rewardChestData.goldenChest.starsRequired = 30;
    records[1].chapterNumber = 2;
    records[1].startLevel = 3;
    records[1].spriteBG = "map/Chapter2";

    Chapter* first = Area("Chapter1", 2);
    Chapter* second = Area("Chapter2", 0);
    auto* design = rig.World().CreateObject("ChapterDesign")->AddComponent<CreateChapterData>();
    EXPECT_TRUE(design->chapterDatas.empty());
    EXPECT_TRUE(design->chapters.empty());
    design->chapterDatas = records;
    design->chapters = {first, second};

    records[0].levels.clear();  // the component's records are its own copies
    ASSERT_EQ(design->chapterDatas.size(), 2u);
    const ChapterData& one = design->chapterDatas[0];
    EXPECT_EQ(one.chapterNumber, 1);
    EXPECT_EQ(one.pinTransforms, (std::vector<engine::Vec2>{{0.2f, 0.1f}, {0.6f, 0.3f}}));
    ASSERT_EQ(one.levels.size(), 2u);
    EXPECT_EQ(one.levels[1].Number, 2);
    EXPECT_EQ(one.rewardChestData.goldenChest.starsRequired, 30);
    // The chest's type was not set above, so this is the value a golden chest record starts with.
    EXPECT_EQ(one.rewardChestData.goldenChest.type, ChapterRewards::ChestTier::GoldenChest);
    EXPECT_EQ(design->chapterDatas[1].startLevel, 3);
    EXPECT_EQ(design->chapterDatas[1].spriteBG, "map/Chapter2");

    ASSERT_EQ(design->chapters.size(), 2u);
    EXPECT_EQ(design->chapters[0].Get(), first);
    EXPECT_EQ(design->chapters[0]->getPinNumber(1)->Name(), "Pin1");
    // A map area taken out of the scene reads as gone; the records stay.
    rig.World().Destroy(second->GetGameObject());
    // The handle is read after one step, so the test does not ask for it to turn empty the moment
    // Destroy returns.
    rig.Step();
    EXPECT_EQ(design->chapters[1].Get(), nullptr);
    EXPECT_EQ(design->chapterDatas.size(), 2u);
}

}  // namespace
