#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Screen.h"

namespace engine {

struct SdlRenderBackend::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

SdlRenderBackend::SdlRenderBackend(DesktopWindow& window) : window_(window), batch_(std::make_unique<Batch>()) {}

SdlRenderBackend::~SdlRenderBackend() {
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

std::string SdlRenderBackend::Name() const {
    SDL_RendererInfo info{};
    if (!window_.Renderer() || SDL_GetRendererInfo(window_.Renderer(), &info) != 0) return "none";
    return info.name;
}

// Shelf packing: rows left to right, a new row when one is full, a new page when that is. A
// sprite too big for a shared page gets a page of its own.
bool SdlRenderBackend::Place(int w, int h, Slot& slot) {
    int limit = 4096;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(window_.Renderer(), &info) == 0 && info.max_texture_width > 0)
        limit = std::min(info.max_texture_width, info.max_texture_height);
    const int shared = std::min(limit, 2048);
    const auto make = [&](int size) {
        SDL_Texture* t = SDL_CreateTexture(window_.Renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
        if (!t) {
            Log::Error(std::string("Render: could not make an atlas page: ") + SDL_GetError());
            return -1;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        pages_.push_back({t, size, 0, 0, 0});
        return static_cast<int>(pages_.size()) - 1;
    };
    if (w > shared / 2 || h > shared / 2) {
        if (w > limit || h > limit) {
            Log::Error("Render: a sprite of " + std::to_string(w) + " x " + std::to_string(h) + " is too big to draw");
            return false;
        }
        const int page = make(std::max(w, h));
        if (page < 0) return false;
        pages_[static_cast<size_t>(page)].shelfY = pages_[static_cast<size_t>(page)].size;  // full
        slot.page = page, slot.x = 0, slot.y = 0;
        return true;
    }
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& p = pages_[i];
        if (p.size != shared) continue;
        if (p.shelfX + w > p.size) p.shelfX = 0, p.shelfY += p.shelfHeight, p.shelfHeight = 0;
        if (p.shelfY + h > p.size) continue;
        slot.page = static_cast<int>(i), slot.x = p.shelfX, slot.y = p.shelfY;
        p.shelfX += w;
        p.shelfHeight = std::max(p.shelfHeight, h);
        return true;
    }
    const int page = make(shared);
    if (page < 0) return false;
    Page& p = pages_[static_cast<size_t>(page)];
    slot.page = page, slot.x = 0, slot.y = 0;
    p.shelfX = w, p.shelfHeight = h;
    return true;
}

const SdlRenderBackend::Slot* SdlRenderBackend::SlotFor(Sprites::Id id) {
    const SpriteData& sprite = Sprites::Get(id);
    if (static_cast<size_t>(id) >= slots_.size()) slots_.resize(static_cast<size_t>(id) + 1);
    Slot& slot = slots_[static_cast<size_t>(id)];
    if (slot.page >= 0 && slot.version == sprite.version) return &slot;
    if (sprite.image.Empty()) return nullptr;

    // Two pixels of the sprite's own edge around it, so filtering never reads a neighbour.
    constexpr int kPad = 2;
    const int iw = sprite.image.Width(), ih = sprite.image.Height();
    const int w = iw + 2 * kPad, h = ih + 2 * kPad;
    // A changed sprite keeps its place while it fits (texts change often), so the pages do not fill up.
    if (slot.page < 0 || w > slot.capacityW || h > slot.capacityH) {
        Slot placed;
        if (!Place(w, h, placed)) return nullptr;
        slot.page = placed.page, slot.x = placed.x, slot.y = placed.y;
        slot.capacityW = w, slot.capacityH = h;
    }
    slot.w = w, slot.h = h;
    std::vector<uint8_t> padded(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba8 c = sprite.image.At(std::clamp(x - kPad, 0, iw - 1), std::clamp(y - kPad, 0, ih - 1));
            uint8_t* p = &padded[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    const Page& page = pages_[static_cast<size_t>(slot.page)];
    const SDL_Rect rect{slot.x, slot.y, w, h};
    SDL_UpdateTexture(page.texture, &rect, padded.data(), w * 4);
    const float size = static_cast<float>(page.size);
    slot.u0 = static_cast<float>(slot.x + kPad) / size, slot.v0 = static_cast<float>(slot.y + kPad) / size;
    slot.du = static_cast<float>(iw) / size, slot.dv = static_cast<float>(ih) / size;
    slot.version = sprite.version;
    ++stats_.uploads;
    return &slot;
}

void SdlRenderBackend::Draw(const DrawList& list) {
    SDL_Renderer* renderer = window_.Renderer();
    if (!renderer || window_.IsMinimized()) return;
    ++stats_.frames;
    stats_.quads = list.QuadCount();
    stats_.commands = list.commands.size();
    stats_.drawCalls = 0;

    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const ScreenFit fit = ScreenFit::Make(static_cast<float>(outW), static_cast<float>(outH),
                                          static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // The bars beside the logical screen stay black; the screen itself gets the clear colour.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const Rgba8 clear = Rgba8::From(list.clearColor);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    const Vec2 topLeft = fit.ScreenToWindow({0, static_cast<float>(Screen::Height())});
    const SDL_FRect screenRect{topLeft.x, topLeft.y, static_cast<float>(Screen::Width()) * fit.scale,
                               static_cast<float>(Screen::Height()) * fit.scale};
    SDL_RenderFillRectF(renderer, &screenRect);

    std::vector<SDL_Vertex>& vertices = batch_->vertices;
    std::vector<int>& indices = batch_->indices;
    vertices.clear();
    indices.clear();
    SDL_Texture* batchTexture = nullptr;
    int32_t batchClip = -1;
    // A clip in logical pixels (y up) as the window's pixel rectangle, rounded outwards.
    const auto setClip = [&](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= list.clips.size()) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        const ClipRect& c = list.clips[static_cast<size_t>(index)];
        const Vec2 a = fit.ScreenToWindow({c.min.x, c.max.y}), b = fit.ScreenToWindow({c.max.x, c.min.y});
        const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
        const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
        // SDL reads an empty rectangle as "no clip"; a clip to nothing keeps one pixel off-screen.
        const SDL_Rect rect = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer, &rect);
    };
    const auto flush = [&] {
        if (vertices.empty()) return;
        SDL_RenderGeometry(renderer, batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++stats_.drawCalls;
        vertices.clear();
        indices.clear();
    };
    for (const DrawCommand& command : list.commands) {
        if (command.clip >= 0 && static_cast<size_t>(command.clip) < list.clips.size() &&
            list.clips[static_cast<size_t>(command.clip)].Empty())
            continue;
        const Slot* slot = SlotFor(command.sprite);
        if (!slot) continue;
        SDL_Texture* texture = pages_[static_cast<size_t>(slot->page)].texture;
        if (texture != batchTexture || command.clip != batchClip) flush();
        if (command.clip != batchClip) setClip(command.clip);
        batchTexture = texture;
        batchClip = command.clip;
        for (uint32_t q = 0; q < command.quadCount; ++q) {
            const int base = static_cast<int>(vertices.size());
            for (uint32_t k = 0; k < 4; ++k) {
                const DrawVertex& v = list.vertices[command.firstVertex + q * 4 + k];
                const Vec2 p = fit.ScreenToWindow(v.position);
                vertices.push_back({{p.x, p.y},
                                    {v.color.r, v.color.g, v.color.b, v.color.a},
                                    {slot->u0 + v.uv.x * slot->du, slot->v0 + v.uv.y * slot->dv}});
            }
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
        }
    }
    flush();
    if (batchClip >= 0) SDL_RenderSetClipRect(renderer, nullptr);
}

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
