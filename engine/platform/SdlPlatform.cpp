#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

class SdlClipboard final : public ClipboardBackend {
public:
    void SetText(std::string_view text) override {
        fallback_.assign(text);
        // SDL takes C strings: a text with a NUL in it ends there.
        inMemory_ = SDL_SetClipboardText(fallback_.c_str()) != 0;
        if (inMemory_) Unavailable();
    }

    std::string GetText() override {
        if (inMemory_) return fallback_;
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            Unavailable();
            return fallback_;
        }
        char* text = SDL_GetClipboardText();
        if (!text) return {};
        std::string out(text);
        SDL_free(text);
        return out;
    }

private:
    void Unavailable() {
        if (warned_) return;
        warned_ = true;
        Log::Warning(std::string("Clipboard: the system clipboard is unavailable (") + SDL_GetError() +
                     "); texts are kept in memory");
    }

    std::string fallback_;
    bool inMemory_ = false;  // the last set did not reach the system
    bool warned_ = false;
};

}  // namespace

std::unique_ptr<ClipboardBackend> SdlPlatform::MakeClipboard() { return std::make_unique<SdlClipboard>(); }

bool SdlPlatform::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    // The link itself stays out of the log (it may carry the player's id).
    const std::string scheme = url.substr(0, url.find(':'));
    Log::Error("OpenURL: the system could not open a \"" + scheme + "\" link: " + SDL_GetError());
    return false;
}

void SdlPlatform::ToastShown(const std::string& /*text*/) {}

}  // namespace engine
