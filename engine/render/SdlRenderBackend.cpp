/*
 * Draws a sorted list through SDL, packing sprites into atlas pages so that neighbouring commands
 * can share one geometry call. Draw first compares a signature of the frame with the last one
 * shown and returns early if nothing changed. Otherwise it fills the background, asks SlotFor for
 * each command's place in the atlas, and gathers quads in a batch that Flush sends whenever the
 * texture or clip changes. SlotFor uploads new or changed sprites, using Place to find room and
 * GrowPage to enlarge a page. Growing can happen in the middle of a frame, so the batch and the
 * slots must stay consistent with the pages.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Screen.h"

namespace engine {

// Quads waiting to be sent, already in window pixels. They share one texture and one clip, since a
// geometry call can use only one of each.
struct SdlRenderBackend::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* texture = nullptr;
    int32_t clip = -1;
};

SdlRenderBackend::SdlRenderBackend(DesktopWindow& window) : window_(window), batch_(std::make_unique<Batch>()) {}

// The window is held by reference and must outlive this object, as the textures belong to its SDL
// renderer.
SdlRenderBackend::~SdlRenderBackend() {
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

std::string SdlRenderBackend::Name() const {
    SDL_RendererInfo info{};
    if (!window_.Renderer() || SDL_GetRendererInfo(window_.Renderer(), &info) != 0) return "none";
    return info.name;
}

std::vector<SdlRenderBackend::PageSize> SdlRenderBackend::PageSizes() const {
    std::vector<PageSize> sizes;
    // Pages made for a single large sprite are left out.
    for (const Page& p : pages_)
        if (p.shared) sizes.push_back({p.width, p.height});
    return sizes;
}

int SdlRenderBackend::TextureLimit() const {
    SDL_RendererInfo info{};
    // SDL may report a maximum of 0 when the driver names no limit, so that case also takes the
    // fallback.
    if (SDL_GetRendererInfo(window_.Renderer(), &info) == 0 && info.max_texture_width > 0)
        return std::min(info.max_texture_width, info.max_texture_height);
    return 4096;
}

SDL_Texture* SdlRenderBackend::MakeTexture(int width, int height) {
    SDL_Texture* t =
        SDL_CreateTexture(window_.Renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error(std::string("Render: could not make an atlas page: ") + SDL_GetError());
        return nullptr;
    }
    // SDL keeps the blend mode per texture, so each replacement made when a page grows needs it
    // set again.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Doubles each side until the wanted corner fits: a side of 512 asked for 700 becomes 1024. The
// position of sprites in texels stays as it was.
bool SdlRenderBackend::GrowPage(int index, int right, int bottom) {
    Page& page = pages_[static_cast<size_t>(index)];
    int width = page.width, height = page.height;
    while (width < right) width *= 2;
    while (height < bottom) height *= 2;
    if (width == page.width && height == page.height) return true;
    // Made before the old one is destroyed, so a failure leaves the page usable as it is.
    SDL_Texture* t = MakeTexture(width, height);
    if (!t) return false;
    Flush();  // quads waiting to be drawn still point into the old texture
    SDL_DestroyTexture(page.texture);
    page.texture = t;
    page.width = width, page.height = height;
    // The new texture starts without the old pixels, and the slots' u and v were divided by the
    // old size. Version 0 makes SlotFor upload each sprite again, at the same place, when it is
    // next used.
    for (Slot& slot : slots_)
        if (slot.page == index) slot.version = 0;
    return true;
}

// Shelf packing: rows left to right, a new row when one is full, a new page when that is. A
// sprite too big for a shared page gets a page of its own. Where sprites go never depends on how
// big a page's texture is yet, so they sample the same texels whatever it grew to.
bool SdlRenderBackend::Place(int w, int h, Slot& slot) {
    const int limit = TextureLimit();
    // Packing works against this fixed size rather than the page's current one, which is what
    // keeps placement independent of growth.
    const int layout = std::min(limit, kSharedPageLayout);
    const auto addPage = [&](int width, int height, bool shared) {
        SDL_Texture* t = MakeTexture(width, height);
        if (!t) return -1;
        pages_.push_back({t, width, height, shared, 0, 0, 0});
        return static_cast<int>(pages_.size()) - 1;
    };
    // Sprites over half the layout in either direction would waste most of a shelf. Being marked
    // as not shared, their pages are skipped by the search below.
    if (w > layout / 2 || h > layout / 2) {
        if (w > limit || h > limit) {
            Log::Error("Render: a sprite of " + std::to_string(w) + " x " + std::to_string(h) + " is too big to draw");
            return false;
        }
        const int size = std::max(w, h);
        const int page = addPage(size, size, false);
        if (page < 0) return false;
        slot.page = page, slot.x = 0, slot.y = 0;
        return true;
    }
    // Takes an index because addPage can move the pages in memory. The shelf is worked out in
    // local copies and stored once the outcome is known.
    const auto fit = [&](size_t index) {
        Page& p = pages_[index];
        int x = p.shelfX, y = p.shelfY, rowHeight = p.shelfHeight;
        // With a layout of 100 and a shelf at x 80, y 0, height 20, a 30 x 10 sprite goes to x 0,
        // y 20; the next one on that row starts at x 30.
        if (x + w > layout) x = 0, y += rowHeight, rowHeight = 0;
        if (y + h > layout) {
            p.shelfX = x, p.shelfY = y, p.shelfHeight = rowHeight;  // this page is full for it
            return false;
        }
        // If the texture cannot grow, the shelf stays untouched and the search moves on to another
        // page.
        if (!GrowPage(static_cast<int>(index), x + w, y + h)) return false;
        slot.page = static_cast<int>(index), slot.x = x, slot.y = y;
        // A row is as tall as its tallest sprite, which decides where the next row begins.
        p.shelfX = x + w, p.shelfY = y, p.shelfHeight = std::max(rowHeight, h);
        return true;
    };
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].shared && fit(i)) return true;
    const int first = std::min(kFirstPageSize, layout);
    const int page = addPage(first, first, true);
    // A sprite that reaches this point is at most half the layout each way, so an empty page has
    // room once it has grown enough.
    return page >= 0 && fit(static_cast<size_t>(page));
}

// Returns null when the sprite has no pixels or no room could be made, and callers then leave it
// out. The pointer is good only until the next call, which may resize slots_.
const SdlRenderBackend::Slot* SdlRenderBackend::SlotFor(Sprites::Id id) {
    const SpriteData& sprite = Sprites::Get(id);
    if (static_cast<size_t>(id) >= slots_.size()) slots_.resize(static_cast<size_t>(id) + 1);
    // The usual path: the sprite is placed and its uploaded pixels are current.
    if (slots_[static_cast<size_t>(id)].page >= 0 && slots_[static_cast<size_t>(id)].version == sprite.version)
        return &slots_[static_cast<size_t>(id)];
    if (sprite.image.Empty()) return nullptr;

    // Two pixels of the sprite's own edge around it, so filtering never reads a neighbour.
    constexpr int kPad = 2;
    const int iw = sprite.image.Width(), ih = sprite.image.Height();
    const int w = iw + 2 * kPad, h = ih + 2 * kPad;
    // A changed sprite keeps its place while it fits (texts change often), so the pages do not fill up.
    Slot& kept = slots_[static_cast<size_t>(id)];
    if (kept.page < 0 || w > kept.capacityW || h > kept.capacityH) {
        // Filled apart from the stored slot, so a failed placement leaves the old entry as it was.
        Slot placed;
        if (!Place(w, h, placed)) return nullptr;
        Slot& slot = slots_[static_cast<size_t>(id)];
        slot.page = placed.page, slot.x = placed.x, slot.y = placed.y;
        // The capacity stays at the size first reserved, even if the sprite later shrinks, so it
        // can grow back without moving.
        slot.capacityW = w, slot.capacityH = h;
    }
    Slot& slot = slots_[static_cast<size_t>(id)];
    slot.w = w, slot.h = h;
    std::vector<uint8_t> padded(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    bool opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamping repeats the border pixels. For a sprite 10 wide, padded columns 0 to 2 read
            // column 0 and columns 11 to 13 read column 9.
            const Rgba8 c = sprite.image.At(std::clamp(x - kPad, 0, iw - 1), std::clamp(y - kPad, 0, ih - 1));
            uint8_t* p = &padded[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            // One pixel below full alpha is enough to rule the sprite out as a backdrop.
            opaque = opaque && c.a == 255;
        }
    const Page& page = pages_[static_cast<size_t>(slot.page)];
    const SDL_Rect rect{slot.x, slot.y, w, h};
    SDL_UpdateTexture(page.texture, &rect, padded.data(), w * 4);
    const float pageW = static_cast<float>(page.width), pageH = static_cast<float>(page.height);
    // The offsets skip the padding, so uv 0 to 1 covers just the sprite. In a page 512 wide, a
    // slot at x = 0 starts at u = 2/512.
    slot.u0 = static_cast<float>(slot.x + kPad) / pageW, slot.v0 = static_cast<float>(slot.y + kPad) / pageH;
    slot.du = static_cast<float>(iw) / pageW, slot.dv = static_cast<float>(ih) / pageH;
    // Set after the upload, which is what lets the early return above accept the slot next time.
    slot.version = sprite.version;
    slot.opaque = opaque;
    ++stats_.uploads;
    return &slot;
}

// Combines what decides the picture: the list's hash, the sprites' generation, the clear colour,
// the output size and the logical screen size. Anything new that affects drawing must be added
// here, or Draw may skip a frame that differs.
uint64_t SdlRenderBackend::Signature(const DrawList& list, int outW, int outH) const {
    const Rgba8 clear = Rgba8::From(list.clearColor);
    uint64_t h = HashStep(list.hash, Sprites::Generation());
    // Alpha is left out because Draw fills the background at full alpha whatever it says.
    h = HashStep(h, static_cast<uint64_t>(clear.r) << 16 | static_cast<uint64_t>(clear.g) << 8 | clear.b);
    h = HashStep(h, static_cast<uint64_t>(static_cast<uint32_t>(outW)) << 32 | static_cast<uint32_t>(outH));
    return HashStep(h, static_cast<uint64_t>(static_cast<uint32_t>(Screen::Width())) << 32 |
                           static_cast<uint32_t>(Screen::Height()));
}

// Tells whether the first quad hides the whole logical screen, which makes filling the background
// needless. Any doubt gives false, costing only one extra fill. It may upload the sprite, since it
// asks SlotFor for its opacity.
bool SdlRenderBackend::OpensWithBackdrop(const DrawList& list) {
    if (list.commands.empty()) return false;
    const DrawCommand& first = list.commands.front();
    // A clipped quad might not reach the edges, so it is not considered.
    if (first.quadCount == 0 || first.clip >= 0 || first.firstVertex + 4 > list.vertices.size()) return false;
    const Slot* slot = SlotFor(first.sprite);
    if (!slot || !slot->opaque) return false;
    const DrawVertex* quad = &list.vertices[first.firstVertex];
    float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
    for (int k = 0; k < 4; ++k) {
        if (quad[k].color.a != 255) return false;
        minX = std::min(minX, quad[k].position.x), maxX = std::max(maxX, quad[k].position.x);
        minY = std::min(minY, quad[k].position.y), maxY = std::max(maxY, quad[k].position.y);
    }
    // An upright rectangle: each corner at a different corner of the bounds.
    unsigned corners = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec2 p = quad[k].position;
        // The comparison can be exact because the bounds were copied from these same positions. A
        // slightly turned quad fails it.
        if ((p.x != minX && p.x != maxX) || (p.y != minY && p.y != maxY)) return false;
        // Bits 0 to 3 stand for bottom-left, bottom-right, top-left and top-right. A quad without
        // width or height cannot set all four, so it fails the test for 0xF.
        corners |= 1u << ((p.x == maxX ? 1 : 0) + (p.y == maxY ? 2 : 0));
    }
    return corners == 0xFu && minX <= 0 && minY <= 0 && maxX >= static_cast<float>(Screen::Width()) &&
           maxY >= static_cast<float>(Screen::Height());
}

void SdlRenderBackend::Flush() {
    Batch& b = *batch_;
    // Called freely on every change of state, so an empty batch must cost no draw call.
    if (b.vertices.empty()) return;
    SDL_RenderGeometry(window_.Renderer(), b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                       b.indices.data(), static_cast<int>(b.indices.size()));
    ++stats_.drawCalls;
    // Clearing keeps the capacity for the next batch. The texture and clip stay set, as Draw
    // compares the next command with them.
    b.vertices.clear();
    b.indices.clear();
}

void SdlRenderBackend::Draw(const DrawList& list) {
    SDL_Renderer* renderer = window_.Renderer();
    // Nothing is recorded as shown here, so the first frame after the window returns is compared
    // with the last one really drawn.
    if (!renderer || window_.IsMinimized()) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const auto now = std::chrono::steady_clock::now();
    // Read on its own line, so it is called on each frame that gets this far and not cut short by
    // the condition below.
    const bool lost = window_.TakeRedraw();
    // A keepAlive_ of 0 turns this off; otherwise an unchanged frame is still drawn again once
    // that many seconds have passed.
    const bool keepAlive =
        keepAlive_ > 0 && now - shown_.at >= std::chrono::duration<double>(keepAlive_);
    // The signature comes last, so it is computed only when the cheaper tests allow a skip.
    if (!lost && !keepAlive && shown_.valid && shown_.signature == Signature(list, outW, outH)) {
        ++stats_.skipped;
        window_.SetFrameUnchanged(true);
        return;
    }
    window_.SetFrameUnchanged(false);
    ++stats_.frames;
    stats_.quads = list.QuadCount();
    stats_.commands = list.commands.size();
    stats_.drawCalls = 0;

    const ScreenFit fit = ScreenFit::Make(static_cast<float>(outW), static_cast<float>(outH),
                                          static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // Screen y grows upwards and window y downwards, so the window's top-left corner comes from
    // the screen's full height.
    const Vec2 topLeft = fit.ScreenToWindow({0, static_cast<float>(Screen::Height())});
    const SDL_FRect screenRect{topLeft.x, topLeft.y, static_cast<float>(Screen::Width()) * fit.scale,
                               static_cast<float>(Screen::Height()) * fit.scale};
    // The bars beside the logical screen stay black; the screen itself gets the clear colour
    // unless the first quad hides all of it.
    constexpr float kEdge = 0.01f;
    // The small tolerance keeps rounding in the scale from being taken for bars.
    const bool bars = std::abs(screenRect.x) > kEdge || std::abs(screenRect.y) > kEdge ||
                      std::abs(screenRect.w - static_cast<float>(outW)) > kEdge ||
                      std::abs(screenRect.h - static_cast<float>(outH)) > kEdge;
    if (bars) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // Clears the whole output, so it must come before the screen area is filled.
        SDL_RenderClear(renderer);
    }
    if (!OpensWithBackdrop(list)) {
        const Rgba8 clear = Rgba8::From(list.clearColor);
        SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRectF(renderer, &screenRect);
    }

    Batch& batch = *batch_;
    batch.vertices.clear();
    batch.indices.clear();
    batch.texture = nullptr;
    // Matches the renderer, which has no clip at this point; the loop sets one only when a
    // command's index differs from this.
    batch.clip = -1;
    // A clip in logical pixels (y up) as the window's pixel rectangle, rounded outwards.
    const auto setClip = [&](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= list.clips.size()) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        const ClipRect& c = list.clips[static_cast<size_t>(index)];
        // The y values are swapped between the corners because the axis turns over.
        const Vec2 a = fit.ScreenToWindow({c.min.x, c.max.y}), b = fit.ScreenToWindow({c.max.x, c.min.y});
        // Edges at 10.2 and 19.5 become 10 and 20, so partly covered pixels are kept.
        const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
        const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
        // SDL reads an empty rectangle as "no clip"; a clip to nothing keeps one pixel off-screen.
        const SDL_Rect rect = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer, &rect);
    };
    for (const DrawCommand& command : list.commands) {
        // A command clipped to nothing is dropped before SlotFor, which spares an upload as well.
        if (command.clip >= 0 && static_cast<size_t>(command.clip) < list.clips.size() &&
            list.clips[static_cast<size_t>(command.clip)].Empty())
            continue;
        // May grow a page, flushing the batch and replacing its texture. The texture must
        // therefore be read from the page after this call, not before.
        const Slot* slot = SlotFor(command.sprite);
        if (!slot) continue;
        SDL_Texture* texture = pages_[static_cast<size_t>(slot->page)].texture;
        // Waiting quads have to go out before the clip changes, or they would be cut by the new
        // command's rectangle.
        if (texture != batch.texture || command.clip != batch.clip) Flush();
        if (command.clip != batch.clip) setClip(command.clip);
        batch.texture = texture;
        batch.clip = command.clip;
        for (uint32_t q = 0; q < command.quadCount; ++q) {
            // Indices count from the start of the batch: the first quad uses 0, 1, 2, 0, 2, 3 and
            // the second 4, 5, 6, 4, 6, 7.
            const int base = static_cast<int>(batch.vertices.size());
            for (uint32_t k = 0; k < 4; ++k) {
                const DrawVertex& v = list.vertices[command.firstVertex + q * 4 + k];
                const Vec2 p = fit.ScreenToWindow(v.position);
                batch.vertices.push_back({{p.x, p.y},
                                          {v.color.r, v.color.g, v.color.b, v.color.a},
                                          {slot->u0 + v.uv.x * slot->du, slot->v0 + v.uv.y * slot->dv}});
            }
            for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
        }
    }
    // Sends the last batch, which no later change of texture or clip would push out.
    Flush();
    // A clip left on would also cut the next frame's background fill.
    if (batch.clip >= 0) SDL_RenderSetClipRect(renderer, nullptr);
    // After the drawing: sprites it painted or read on first use are part of what it showed, and
    // the keep-alive counts from its end.
    shown_ = {true, Signature(list, outW, outH), std::chrono::steady_clock::now()};
}

// Reads the whole output in window pixels, so the result includes any bars and may differ in size
// from the logical screen. Having no renderer, no usable size or a failed read gives an empty
// result.
std::optional<Image> SdlRenderBackend::Capture() {
    SDL_Renderer* renderer = window_.Renderer();
    if (!renderer) return std::nullopt;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return std::nullopt;
    Image image(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Data(), image.Pitch()) != 0) {
        Log::Error(std::string("Render: could not read the frame back: ") + SDL_GetError());
        return std::nullopt;
    }
    return image;
}

}  // namespace engine
