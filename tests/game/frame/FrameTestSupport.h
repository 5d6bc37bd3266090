#pragma once
// Small pieces the frame tests share.

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace frame_test {

// A scene with nothing in it, for tests that only need "another scene was loaded".
inline constexpr const char* kEmptySceneName = "FrameTest.Empty";
inline const bool kEmptySceneRegistered = engine::Scenes::Register(kEmptySceneName, [] {});

// Runs a check from its quit hook. Quit hooks run in creation order, so one made after a
// service sees what the service's own hook left.
class QuitProbe : public engine::Component {
public:
    std::function<void()> onQuit;

protected:
    void OnApplicationQuit() override {
        if (onQuit) onQuit();
    }
};

inline void AddQuitProbe(engine::World& world, std::function<void()> onQuit) {
    world.CreateObject("QuitProbe")->AddComponent<QuitProbe>()->onQuit = std::move(onQuit);
}

}  // namespace frame_test
