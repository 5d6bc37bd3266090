#pragma once
// Shared by the kernel tests: a journal of "Name:Hook@frame" lines, the components that write to
// it, and a fixture with a headless rig.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestRig.h"

namespace core_test {

// Lines in the order they were written, each ending in "@frame".
class Journal {
public:
    static void Clear() { Lines().clear(); }
    static void Note(std::string_view what);
    static std::vector<std::string> Take();
    // Lines written so far that start with the prefix (e.g. "Box:").
    static std::vector<std::string> Starting(std::string_view prefix);

private:
    static std::vector<std::string>& Lines();
};

// Writes every hook it receives as "ObjectName:Hook@frame". Update lines can be switched off for
// the whole process (recordUpdates) where they would only be noise.
class Recorder : public engine::Component {
public:
    static inline bool recordUpdates = true;
    static inline bool recordLateUpdates = false;
    // Shown on the Started line, so a test can see what a caller set before the start.
    std::string note;

protected:
    void OnCreated() override { Write("Created"); }
    void OnActivated() override { Write("Activated"); }
    void OnStarted() override { Write(note.empty() ? "Started" : "Started(" + note + ")"); }
    void Update() override {
        if (recordUpdates) Write("Update");
    }
    void LateUpdate() override {
        if (recordLateUpdates) Write("LateUpdate");
    }
    void OnDeactivated() override { Write("Deactivated"); }
    void OnDestroyed() override { Write("Destroyed"); }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause(on)" : "Pause(off)"); }
    void OnApplicationQuit() override { Write("Quit"); }
    void OnParentChanged() override { Write("ParentChanged"); }

private:
    void Write(std::string_view hook) { Journal::Note(Name() + ":" + std::string(hook)); }
};

// Runs whatever the test hands it from its Update and LateUpdate; records nothing itself.
class Actor : public engine::Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

// Registered templates and scenes (CoreFixture.cpp):
//   "Tests/Panel": root "Panel" (Recorder) with an active child "On" and an inactive child
//                  "Off", each with a Recorder.
//   scene "Tests/Room": one root "Lamp" with a Recorder.
//   scene "Tests/Hall": one root "Hall" with a Recorder.
inline constexpr const char* kPanel = "Tests/Panel";
inline constexpr const char* kRoom = "Tests/Room";
inline constexpr const char* kHall = "Tests/Hall";

class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        Journal::Clear();
        Recorder::recordUpdates = true;
        Recorder::recordLateUpdates = false;
    }

    engine::World& World() { return rig.World(); }
    // An object with a Recorder; an inactive one is made inactive before the Recorder is added.
    engine::GameObject* Spawn(const std::string& name, bool active = true, engine::GameObject* parent = nullptr);
    // An Actor on its own object; its hooks run from the next frame on.
    Actor* SpawnActor(const std::string& name = "Actor");

    testing_support::TestRig rig;
};

}  // namespace core_test
