// Toggles flip on a left click while interactable; a group keeps one on at most, and keeps the
// last one on unless it allows switching off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "tests/engine/ui/WidgetScene.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

class ToggleTest : public ::testing::Test, public widget_tests::WidgetScene {
public:
    // Toggle i sits at (200 i, 0), 100 x 100; its notices are recorded as "i:on" / "i:off".
    Toggle* Make(int i, bool on = false) {
        GameObject* o = Box(nullptr, ("toggle" + std::to_string(i)).c_str(), 200.0f * static_cast<float>(i), 0, 100, 100);
        auto* t = o->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(on);
        t->OnValueChanged().Add([this, i](bool v) { heard.push_back(std::to_string(i) + (v ? ":on" : ":off")); });
        return t;
    }
    static Vec2 At(int i) { return {200.0f * static_cast<float>(i) + 50, 50}; }

    std::vector<std::string> heard;
};

TEST_F(ToggleTest, ClicksFlipOnlyAnInteractableToggle) {
    struct Case {
        const char* name;
        void (*setUp)(Toggle*);
        int button;
        bool flips;
    };
    const Case cases[] = {
        {"left click", [](Toggle*) {}, 0, true},
        {"right click", [](Toggle*) {}, 1, false},
        {"not interactable", [](Toggle* t) { t->SetInteractable(false); }, 0, false},
        {"inside a group that is not interactable",
         [](Toggle* t) { t->GetGameObject()->Parent()->AddComponent<CanvasGroup>()->SetInteractable(false); }, 0, false},
        {"disabled component", [](Toggle* t) { t->SetEnabled(false); }, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* holder = Box(nullptr, "holder", 0, 0, 1080, 1920, false);
        GameObject* o = Box(holder, "t", 100, 100, 100, 100);
        auto* t = o->AddComponent<Toggle>();
        int raised = 0;
        t->OnValueChanged().Add([&raised](bool) { ++raised; });
        k.setUp(t);
        const uint64_t f = rig.NextFrame();
        rig.Script().Hold(f, f + 1, {150, 150}, k.button);
        rig.Step(2);
        EXPECT_EQ(t->IsOn(), k.flips);
        EXPECT_EQ(raised, k.flips ? 1 : 0);
        rig.World().Destroy(holder);
        rig.Step();
    }
}

TEST_F(ToggleTest, SettingTheSameStateOrWithoutNoticeRaisesNothing) {
    Toggle* t = Make(0);
    t->SetIsOn(false);
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(heard.empty());
    t->SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"0:off"}));
}

TEST_F(ToggleTest, TurningOneOnInAGroupTurnsTheOthersOff) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = Make(0, true);
    Toggle* b = Make(1);
    Toggle* c = Make(2);
    for (Toggle* t : {a, b, c}) t->SetGroup(group);
    Click(At(1));
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(c->IsOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"0:off", "1:on"}));
    heard.clear();
    c->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:off", "2:on"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{c}));
}

TEST_F(ToggleTest, TheLastToggleOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "switch off allowed" : "switch off not allowed");
        GameObject* holder = Box(nullptr, "holder", 0, 0, 1080, 1920, false);
        auto* group = holder->AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(allow);
        GameObject* o = Box(holder, "t", 0, 0, 100, 100);
        auto* t = o->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(true);
        t->SetGroup(group);
        int raised = 0;
        t->OnValueChanged().Add([&raised](bool) { ++raised; });
        Click({50, 50});
        EXPECT_EQ(t->IsOn(), !allow);
        EXPECT_EQ(raised, allow ? 1 : 0);
        // The group itself may still clear every toggle.
        group->SetAllTogglesOff();
        EXPECT_FALSE(t->IsOn());
        rig.World().Destroy(holder);
        rig.Step();
    }
}

TEST_F(ToggleTest, AGroupWithNoneOnTurnsItsFirstActiveToggleOnWhenItStarts) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = Make(0);
    Toggle* b = Make(1);
    a->GetGameObject()->SetActive(false);
    a->SetGroup(group);
    b->SetGroup(group);
    rig.Step();
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
}

TEST_F(ToggleTest, AMemberThatComesBackOnTurnsTheOthersOff) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = Make(0, true);
    Toggle* b = Make(1);
    a->SetGroup(group);
    b->SetGroup(group);
    a->GetGameObject()->SetActive(false);
    b->SetIsOn(true);
    EXPECT_TRUE(a->IsOn()) << "an inactive member keeps its state";
    heard.clear();
    a->GetGameObject()->SetActive(true);
    EXPECT_FALSE(b->IsOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"1:off"}));
}

TEST_F(ToggleTest, TheCheckmarkShowsExactlyWhileOn) {
    Toggle* t = Make(0);
    GameObject* mark = Box(t->GetGameObject(), "mark", 10, 10, 80, 80);
    t->SetGraphic(mark->GetComponent<Image>());
    EXPECT_FALSE(mark->GetComponent<Image>()->Enabled());
    Click(At(0));
    EXPECT_TRUE(mark->GetComponent<Image>()->Enabled());
    Click(At(0));
    EXPECT_FALSE(mark->GetComponent<Image>()->Enabled());
}

}  // namespace
