/*
 * Hands Fps to the application when the component starts.
 */
#include "game/frame/SetFps.h"

#include "engine/platform/Application.h"

namespace Vorrendal {

void SetFps::OnStarted() { engine::Application::SetTargetFrameRate(Fps); }

}  // namespace Vorrendal
