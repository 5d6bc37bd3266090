#include "game/frame/ScreenTransition.h"

#include "game/frame/Transition.h"

namespace Vorrendal {

engine::Notice<> ScreenTransition::PlayPressedEvent;

void ScreenTransition::PerformTransition() {
    if (!Transition::LoadLevel(Scene, Duration, transitionScreenPrefab, Color)) return;
    if (Scene == kMapSceneName) PlayPressedEvent.Raise();
}

}  // namespace Vorrendal
