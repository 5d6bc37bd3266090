/*
 * Passes its settings to Transition::LoadLevel and raises PlayPressedEvent only once a change to
 * the map scene was accepted.
 */
#include "game/frame/ScreenTransition.h"

#include "game/frame/Transition.h"

namespace Vorrendal {

engine::Notice<> ScreenTransition::PlayPressedEvent;

bool ScreenTransition::PerformTransition() {
    if (!Transition::LoadLevel(Scene, Duration, transitionScreenPrefab, Color)) return false;
    if (Scene == kMapSceneName) PlayPressedEvent.Raise();
    return true;
}

}  // namespace Vorrendal
