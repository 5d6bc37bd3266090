#pragma once
// The base of the end-of-level popups: it sounds when it opens, its close leaves for the map, and
// its replay restarts the level in place without taking a life.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/frame/Popup.h"

namespace engine {
class AudioSource;
}

namespace Vorrendal {

class ScreenTransition;

class EndGamePopup : public Popup {
public:
    static constexpr const char* kOpenSound = "GUISwish2";

    // The popup's own scene change; the map unless Next points it at the level scene.
    engine::Ref<ScreenTransition> transition;
    engine::Ref<engine::AudioSource> audioSource;
    // The restart in place, handed over by the level; without it replay does nothing.
    std::function<void()> onReplay;

    void OnCloseButtonPressed();
    void OnReplayButtonPressed();

    // Adds the scene change and the sound source to a popup root.
    static void Equip(EndGamePopup* popup);

protected:
    void OnStarted() override;
};

}  // namespace Vorrendal
