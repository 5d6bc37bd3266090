/*
 * Registers the popup templates as the program starts, then gives each test a fresh world with a
 * canvas, a background and a screen that has already started. The probe popups reach the journal
 * only through the global gJournal, which the fixture's constructor sets and its destructor
 * clears. A test asks the screen for a popup by template path, steps the rig so the load can
 * finish, and then reads the stack, the sibling order under the canvas, the panel's alpha or the
 * journal.
 */
#pragma once
// A screen on an overlay canvas in the headless rig, with small popup kinds that write what
// happens to them into one journal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/CallRecording.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/BaseScreen.h"
#include "game/frame/Popup.h"
#include "game/frame/PopupAnimator.h"
#include "tests/support/TestRig.h"

namespace screen_test {

inline std::vector<std::string>* gJournal = nullptr;
inline void Note(std::string line) {
    if (gJournal) gJournal->push_back(std::move(line));
}

// Notes its own life; the online handler proves the bindings are in place.
class ProbePopup : public Vorrendal::Popup {
public:
    int closes = 0;
    int destroyed = 0;

    void ESaveDataUpdated(const engine::MaybeJson&) override { Note(Name() + " online"); }

protected:
    void OnCreated() override {
        Popup::OnCreated();
        // The wording tells a test whether the screen was already set when the popup was created.
        // An open through the screen gives plain "created".
        Note(Name() + (ParentScreen ? " created with a screen" : " created"));
        OnClose.Add([this] { ++closes; });
    }
    void OnStarted() override {
        // Noted ahead of the base start, so anything the base start sets off lands later in the
        // journal.
        Note(Name() + " starting");
        Popup::OnStarted();
    }
    void OnDestroyed() override {
        Note(Name() + " destroyed");
        Popup::OnDestroyed();
    }
};

// Adds no behaviour, only a type of its own, so a test for exactly ProbePopup can be told from one
// that also accepts subclasses.
class DerivedProbe : public ProbePopup {};

inline constexpr const char* kProbe = "Tests/Probe";
inline constexpr const char* kProbeB = "Tests/ProbeB";
inline constexpr const char* kAnimatedProbe = "Tests/AnimatedProbe";
inline constexpr const char* kDerivedProbe = "Tests/DerivedProbe";
inline constexpr const char* kNotAPopup = "Tests/NotAPopup";
inline constexpr const char* kMissing = "Tests/NoSuchPopup";

inline engine::GameObject* FullScreenRoot(const char* name) {
    engine::GameObject* root = engine::World::Current().CreateObject(name);
    auto* rect = root->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return root;
}

template <class T> engine::GameObject* BuildProbe(const char* name, bool animated) {
    engine::GameObject* root = FullScreenRoot(name);
    root->AddComponent<T>();
    if (animated) Vorrendal::PopupAnimator::AddTo(root);
    return root;
}

// An inline variable is initialised once for the whole program, however many sources include the
// header. Registering makes no objects: a builder touches the current world only when it is
// called.
inline const bool kProbesRegistered = [] {
    engine::Templates::Register(kProbe, [] { return BuildProbe<ProbePopup>("ProbeA", false); });
    engine::Templates::Register(kProbeB, [] { return BuildProbe<ProbePopup>("ProbeB", false); });
    engine::Templates::Register(kAnimatedProbe, [] { return BuildProbe<ProbePopup>("Animated", true); });
    engine::Templates::Register(kDerivedProbe, [] { return BuildProbe<DerivedProbe>("Derived", false); });
    engine::Templates::Register(kNotAPopup, [] { return FullScreenRoot("NotAPopup"); });
    return true;
}();

class ScreenFixture : public ::testing::Test {
public:
    ScreenFixture() {
        gJournal = &journal;
        // The global button guard is process-wide; a test must not inherit another's.
        Vorrendal::AnimatedButton::FirstButtonPressed = false;
        engine::ui::UiSystem::Attach(World());
        engine::GameObject* canvasObject = World().CreateObject("Canvas");
        canvasObject->AddComponent<engine::ui::RectTransform>();
        canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        canvasObject->AddComponent<engine::ui::CanvasScaler>();
        background = World().CreateObject("Background", canvasObject);
        auto* rect = background->AddComponent<engine::ui::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        background->AddComponent<engine::ui::Image>()->SetRaycastTarget(false);
        screen = World().CreateObject("Screen")->AddComponent<Vorrendal::BaseScreen>();
        screen->Canvas = canvas;
        rig.Step();  // the screen starts and makes its panel
    }
    // journal is declared after rig, so it is destroyed first. Clearing the pointer here keeps a
    // popup that dies with the rig from writing into a dead vector.
    ~ScreenFixture() override { gJournal = nullptr; }

    engine::World& World() { return rig.World(); }

    // Opens and steps until the popup is on the stack (the load takes a frame).
    template <class T = ProbePopup> T* Open(const char* path, bool withPanel = true) {
        screen->OpenPopup<T>(path, {}, withPanel);
        rig.Step();
        // When the open was refused or failed, this gives the popup that was already on top, or
        // null if the stack is empty or that popup is not a T.
        return dynamic_cast<T*>(screen->TopPopup());
    }

    std::vector<engine::GameObject*> CanvasChildren() const { return canvas->GetGameObject()->Children(); }
    int IndexOf(const engine::Component* c) const { return c->GetGameObject()->SiblingIndex(); }
    engine::GameObject* Panel() const { return screen->Panel(); }
    float PanelAlpha() const { return Panel()->GetComponent<engine::ui::Image>()->GetColor().a; }
    bool Alive(const engine::Ref<engine::GameObject>& o) const { return static_cast<bool>(o); }
    std::vector<Vorrendal::Popup*> Stack() const {
        std::vector<Vorrendal::Popup*> out;
        for (const auto& p : screen->CurrentPopups) out.push_back(p.Get());
        return out;
    }

    // Declared ahead of rig, so it exists before the rig is built and outlives it.
    engine::AnimationCallRecording animatorCalls;  // the close tests count "Close" plays
    testing_support::TestRig rig;
    std::vector<std::string> journal;
    engine::ui::Canvas* canvas = nullptr;
    engine::GameObject* background = nullptr;
    Vorrendal::BaseScreen* screen = nullptr;
};

}  // namespace screen_test
