#pragma once
// The SDL2 drawing back end, on the window's SDL_Renderer.
//   - every quad through SDL_RenderGeometry, one call per run of quads on the same texture
//   - sprites packed into shared atlas pages (so mixed sprites still batch), each uploaded at
//     first use and again only when its pixels change; a page is laid out as 2048², but its
//     texture starts at 1024² and doubles in width or height only when a sprite is placed past it
//   - the logical screen fitted into the window's output through ScreenFit (the one y flip)
//   - nothing drawn while the window is minimised
//   - a frame like the last one drawn (the same list, clear colour, sprite pixels and output) is
//     not drawn again, and the window is told to skip its present; the window being exposed,
//     resized or shown again draws it anyway, and so does a keep-alive after a while
//   - the bars beside the logical screen cleared only when there are any, and the screen's fill
//     only when no opaque quad over the whole screen comes first
//   - frame capture: the drawn frame read back before it is presented

#include <chrono>
#include <memory>
#include <vector>

#include "engine/render/RenderSystem.h"

struct SDL_Texture;

namespace engine {

class DesktopWindow;

class SdlRenderBackend final : public RenderBackend {
public:
    static constexpr int kFirstPageSize = 1024;
    static constexpr int kSharedPageLayout = 2048;
    static constexpr double kDefaultKeepAliveSeconds = 1.0;

    explicit SdlRenderBackend(DesktopWindow& window);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // The SDL driver's name ("opengl", "software", ...), or "none" without a renderer.
    std::string Name() const override;
    void Draw(const DrawList& list) override;
    std::optional<Image> Capture() override;

    // The next Draw draws whatever it is given (a frame to be read back, say).
    void Invalidate() { shown_.valid = false; }
    // An unchanged frame is drawn anyway once this long has passed since the last drawn one; 0
    // never.
    void SetKeepAlive(double seconds) { keepAlive_ = seconds; }
    // The shared atlas pages' texture sizes in pixels, in the order made.
    struct PageSize {
        int width = 0, height = 0;
        constexpr bool operator==(const PageSize&) const = default;
    };
    std::vector<PageSize> PageSizes() const;

private:
    // Where a sprite lives: a page and its rectangle there, in texture coordinates.
    struct Slot {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // pixels, padding included
        int capacityW = 0, capacityH = 0;  // the room it was given
        float u0 = 0, v0 = 0, du = 0, dv = 0;
        uint64_t version = 0;
        bool opaque = false;  // every pixel of the sprite has full alpha
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the texture's
        bool shared = true;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;  // in the page's layout
    };
    // What the last drawn frame was drawn from.
    struct Shown {
        bool valid = false;
        uint64_t signature = 0;
        std::chrono::steady_clock::time_point at;
    };
    const Slot* SlotFor(Sprites::Id id);
    bool Place(int w, int h, Slot& slot);
    SDL_Texture* MakeTexture(int width, int height);
    // The page's texture made big enough for a sprite up to (right, bottom), in steps of
    // doubling; its sprites go up again, at the new scale, when next drawn.
    bool GrowPage(int page, int right, int bottom);
    int TextureLimit() const;
    uint64_t Signature(const DrawList& list, int outW, int outH) const;
    // The list's first quad is an opaque sprite over the whole logical screen.
    bool OpensWithBackdrop(const DrawList& list);
    void Flush();

    DesktopWindow& window_;
    std::vector<Slot> slots_;  // by sprite id
    std::vector<Page> pages_;
    struct Batch;  // one batch's vertices, kept between frames
    std::unique_ptr<Batch> batch_;
    Shown shown_;
    double keepAlive_ = kDefaultKeepAliveSeconds;
};

}  // namespace engine
