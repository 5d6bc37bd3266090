#pragma once
// Drawing, once a frame in the world's draw phase: every enabled camera, in rising depth, draws
// the renderers on the layers it sees, culled to the screen and sorted by sorting layer, order in
// layer, then hierarchy (parents before children, siblings by index). The sorted draw list goes
// to one back end: headless (counts, draws nothing) or SDL2.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

class World;

struct RenderStats {
    uint64_t frames = 0;
    uint64_t quads = 0;       // last frame
    uint64_t commands = 0;    // last frame
    uint64_t drawCalls = 0;   // last frame; batches sent to the GPU
    uint64_t uploads = 0;     // since start: textures uploaded
    uint64_t skipped = 0;     // since start: frames not drawn again, being the same as the last
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string Name() const = 0;
    virtual void Draw(const DrawList& list) = 0;
    // The frame last drawn, read back; empty where nothing is drawn.
    virtual std::optional<Image> Capture() = 0;
    const RenderStats& Stats() const { return stats_; }

protected:
    RenderStats stats_;
};

class HeadlessBackend final : public RenderBackend {
public:
    std::string Name() const override { return "headless"; }
    void Draw(const DrawList& list) override;
    std::optional<Image> Capture() override { return std::nullopt; }
};

class RenderSystem {
public:
    // Draws `world` with the back end from now on; a second call swaps the back end.
    static void Attach(World& world, std::unique_ptr<RenderBackend> backend);
    static void Detach();
    static RenderBackend* Backend();
    // The list drawn in the last frame.
    static const DrawList& LastList();

    // Builds the frame's sorted list without drawing it.
    static void Build(World& world, DrawList& out);

    // Appends to the list after every camera has drawn (the UI's overlay canvases); one pass,
    // a later call replaces it, an empty one removes it.
    using OverlayPass = std::function<void(World&, DrawList&)>;
    static void SetOverlayPass(OverlayPass pass);
};

}  // namespace engine
