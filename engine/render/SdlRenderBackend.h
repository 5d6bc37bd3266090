#pragma once
// The SDL2 drawing back end, on the window's SDL_Renderer.
//   - every quad through SDL_RenderGeometry, one call per run of quads on the same texture
//   - sprites packed into shared atlas pages (so mixed sprites still batch), each uploaded at
//     first use and again only when its pixels change
//   - the logical screen fitted into the window's output through ScreenFit (the one y flip)
//   - nothing drawn while the window is minimised
//   - frame capture: the drawn frame read back before it is presented

#include <memory>
#include <vector>

#include "engine/render/RenderSystem.h"

struct SDL_Texture;

namespace engine {

class DesktopWindow;

class SdlRenderBackend final : public RenderBackend {
public:
    explicit SdlRenderBackend(DesktopWindow& window);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // The SDL driver's name ("opengl", "software", ...), or "none" without a renderer.
    std::string Name() const override;
    void Draw(const DrawList& list) override;
    std::optional<Image> Capture() override;

private:
    // Where a sprite lives: a page and its rectangle there, in texture coordinates.
    struct Slot {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // pixels, padding included
        int capacityW = 0, capacityH = 0;  // the room it was given
        float u0 = 0, v0 = 0, du = 0, dv = 0;
        uint64_t version = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int size = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    const Slot* SlotFor(Sprites::Id id);
    bool Place(int w, int h, Slot& slot);

    DesktopWindow& window_;
    std::vector<Slot> slots_;  // by sprite id
    std::vector<Page> pages_;
    struct Batch;  // one batch's vertices, kept between frames
    std::unique_ptr<Batch> batch_;
};

}  // namespace engine
