#pragma once
// The SDL2 platform back end: the desktop game, and a phone through SDL.
//
//   [x] toast            queued, 2 s each (Toasts); the UI's toast overlay draws Toasts::Current()
//   [x] clipboard        SDL_SetClipboardText / SDL_GetClipboardText; without a video system
//                        (no window yet) one warning, then the text is kept in memory
//   [x] open URL         after the allow-list (Application), SDL_OpenURL; never through a shell
//   [x] quit             the world's quit path (Application); the frame loop then closes the window
//   [x] screen and safe area  the logical screen (Screen) fitted into the window (ScreenFit);
//                        the whole screen is safe on a desktop
//   [x] target frame rate     RunMainLoop sleeps to it when the renderer has no vsync

#include "engine/platform/PlatformBackend.h"

namespace engine {

class SdlPlatform final : public PlatformBackend {
public:
    const char* Name() const override { return "SDL2"; }
    std::unique_ptr<ClipboardBackend> MakeClipboard() override;
    bool OpenUrl(const std::string& url) override;
    void ToastShown(const std::string& text) override;
};

}  // namespace engine
