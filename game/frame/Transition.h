#pragma once
// One faded scene change: an overlay fades in over the current scene, the next scene loads behind
// it, the overlay fades out and the music settles at the new scene's loudness. Its objects live
// under a transition canvas that survives the load and is destroyed at the end.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"

namespace Vorrendal {

class Transition : public engine::Component {
public:
    static constexpr const char* kObjectName = "Transition";
    static constexpr const char* kCanvasName = "TransitionCanvas";
    static constexpr const char* kLevelSceneName = "GameScreen";
    // Drawn above every other canvas, toasts aside.
    static constexpr int kCanvasSortingOrder = 30000;
    static constexpr float kMusicFadeSeconds = 1.0f;
    static constexpr float kLevelMusicVolume = 0.5f;
    static constexpr float kMenuMusicVolume = 1.0f;

    // The canvas of the change in progress; empty when none runs.
    static engine::Ref<engine::GameObject> canvasObject;
    engine::Ref<engine::GameObject> overlay;
    bool isLoadingChapterData = false;

    // Starts a change; false (with a warning) when one is already running, so that one's end
    // cannot tear this one's canvas down mid-fade.
    static bool LoadLevel(const std::string& level, float duration, const engine::Template& transitionPrefab,
                          engine::Color fadeColor);
    static bool IsRunning();

    void StartFade(const std::string& level, float duration, const engine::Template& transitionPrefab,
                   engine::Color fadeColor);
    void ChapterDataLoaded() { isLoadingChapterData = false; }

protected:
    void OnCreated() override;

private:
    static engine::Routine RunFade(Transition* self, std::string level, float duration,
                                   engine::Template transitionPrefab, engine::Color fadeColor);
    engine::GameObject* MakeOverlay(const engine::Template& transitionPrefab, engine::Color fadeColor);
};

}  // namespace Vorrendal
