/*
 * Looks up the main camera once, when the component starts.
 */
#include "game/play/InputDetector.h"

#include "engine/render/Camera.h"

namespace Vorrendal {

void InputDetector::OnStarted() { mainCamera = engine::Camera::Main(); }

}  // namespace Vorrendal
