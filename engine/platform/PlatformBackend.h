#pragma once
// What a platform back end provides behind `Application`, `Toasts` and `Clipboard`. Two exist,
// apart from the renderer's: SdlPlatform (the game) and NullPlatform (headless runs and tests);
// each header opens with a checklist of what it does. Rules shared by both (the link allow-list,
// the toast queue and its timing, the quit path, the screen) live in the facades, not here.

#include <memory>
#include <string>

#include "engine/platform/Clipboard.h"

namespace engine {

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual const char* Name() const = 0;
    // The clipboard put behind the Clipboard seam when the back end is installed.
    virtual std::unique_ptr<ClipboardBackend> MakeClipboard() = 0;
    // Only links that passed the allow-list arrive here. False when the system could not open it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Main thread, the frame a queued toast comes up.
    virtual void ToastShown(const std::string& text) = 0;
};

}  // namespace engine
