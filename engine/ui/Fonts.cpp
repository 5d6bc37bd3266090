/*
 * Opens font faces through SDL2_ttf, keeps them, and measures and renders text with them.
 * Measuring, glyph checks and rendering all get their face from Face, which starts the library
 * when needed and returns null on failure. Callers turn that null into 0, false or no image, so a
 * missing font does not stop the program.
 */
#include "engine/ui/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine::ui::Fonts {
namespace {

const LogArea kLog("Fonts: ");

struct State {
    std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    std::map<std::pair<int, bool>, TTF_Font*> faces;
    bool missingReported = false;
    bool initFailed = false;
    // Faces still open at exit are closed, so the process ends with nothing of SDL2_ttf's astray.
    ~State() {
        for (auto& [key, face] : faces)
            if (face) TTF_CloseFont(face);
    }
};

// Built on first use, so it is ready even for a call made while other globals are being
// initialised.
State& S() {
    static State state;
    return state;
}

void CloseAll() {
    for (auto& [key, face] : S().faces) {
        if (face) TTF_CloseFont(face);
    }
    S().faces.clear();
}

void ReportMissing(const std::string& what) {
    // One flag covers every cause: after a missing regular face, a missing bold one is not logged
    // until SetFolder resets the flag.
    if (S().missingReported) return;
    S().missingReported = true;
    kLog.Error(what + "; install fonts-dejavu-core. Texts will measure empty and draw nothing.");
}

TTF_Font* Face(int pixelSize, bool bold) {
    State& s = S();
    if (s.initFailed) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        s.initFailed = true;
        ReportMissing(std::string("SDL2_ttf failed to start (") + TTF_GetError() + ")");
        return nullptr;
    }
    // Done before the key is made, so sizes below 1 share the entry for 1.
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = s.faces.find(key); it != s.faces.end()) return it->second;
    // A face that failed stays null in the cache so the file is not retried every frame.
    const auto path = s.folder / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* face = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (!face) ReportMissing("cannot open " + path.string());
    s.faces.emplace(key, face);
    return face;
}

}  // namespace

void SetFolder(const std::filesystem::path& folder) {
    // The cache key does not include the folder, so faces and remembered failures from the old
    // folder must go before the new one is used.
    CloseAll();
    S().folder = folder;
    S().missingReported = false;
}

const std::filesystem::path& Folder() { return S().folder; }

bool Available(int pixelSize, bool bold) { return Face(pixelSize, bold) != nullptr; }

int MeasureWidth(std::string_view utf8, int pixelSize, bool bold) {
    TTF_Font* face = Face(pixelSize, bold);
    if (!face || utf8.empty()) return 0;
    // A string_view need not end in a null character, which the C call requires, so the text is
    // copied.
    const std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int Height(int pixelSize) {
    // Taken from the regular face, so bold text gets the same line height.
    TTF_Font* face = Face(pixelSize, false);
    return face ? TTF_FontHeight(face) : 0;
}

int LineSkip(int pixelSize) {
    TTF_Font* face = Face(pixelSize, false);
    return face ? TTF_FontLineSkip(face) : 0;
}

bool HasGlyph(uint32_t codepoint, int pixelSize, bool bold) {
    TTF_Font* face = Face(pixelSize, bold);
    return face && TTF_GlyphIsProvided32(face, codepoint) != 0;
}

std::optional<engine::Image> Render(std::string_view utf8, int pixelSize, bool bold, Color color) {
    TTF_Font* face = Face(pixelSize, bold);
    if (!face || utf8.empty()) return std::nullopt;
    const std::string text(utf8);
    const Rgba8 c = Rgba8::From(color);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
    if (!rendered) return std::nullopt;
    // This format stores bytes in the order R, G, B, A on any machine, four to a pixel, as the row
    // copy below expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check, so a failed conversion does not leak it.
    SDL_FreeSurface(rendered);
    if (!rgba) return std::nullopt;
    engine::Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // Rows are copied one at a time because the surface may pad its rows and the image has a
        // pitch of its own.
        std::copy(row, row + rgba->w * 4, image.Data() + y * image.Pitch());
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine::ui::Fonts
