#pragma once
// One frame's drawing, built by RenderSystem and handed to a back end: quads of textured,
// coloured vertices in logical screen pixels (y up), already in draw order. Consecutive commands
// on the same sprite and clip can go to the GPU as one batch. A running hash of what was added
// tells a back end a frame like the last one without comparing the lists.

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Sprites.h"

namespace engine {

struct DrawVertex {
    Vec2 position;  // logical screen pixels, y up
    Vec2 uv;        // 0..1, v down the image
    Rgba8 color;
};
// Hashed as raw bytes: no padding may hide in it.
static_assert(sizeof(DrawVertex) == 20);

// One step of the draw list's running hash; the shift after the multiply carries high bits down,
// so changes in two words never cancel out.
constexpr uint64_t HashStep(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 32);
}

// An axis-aligned rectangle that drawing is cut to (UI masks): in logical screen pixels in a draw
// list, in world units where renderers hand quads over.
struct ClipRect {
    Vec2 min, max;
    constexpr bool operator==(const ClipRect&) const = default;
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    constexpr bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    constexpr ClipRect Intersect(const ClipRect& o) const {
        return {{min.x > o.min.x ? min.x : o.min.x, min.y > o.min.y ? min.y : o.min.y},
                {max.x < o.max.x ? max.x : o.max.x, max.y < o.max.y ? max.y : o.max.y}};
    }
};

struct DrawCommand {
    Sprites::Id sprite = 0;
    uint32_t firstVertex = 0;
    uint32_t quadCount = 0;  // four vertices each
    int32_t clip = -1;       // index into DrawList::clips; -1 draws unclipped
};

struct DrawList {
    static constexpr uint64_t kEmptyHash = 0x6A09E667F3BCC908ull;

    Color clearColor{24 / 255.0f, 28 / 255.0f, 48 / 255.0f, 1};
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    std::vector<ClipRect> clips;
    // Of every quad and clip in the order added (the clear colour and the sprites' pixels are not
    // in it). Only what is added through the calls below counts.
    uint64_t hash = kEmptyHash;

    void Clear() {
        commands.clear();
        vertices.clear();
        clips.clear();
        hash = kEmptyHash;
    }
    // Index of a clip for commands: the last one again when it is the same, else a new one.
    int32_t AddClip(const ClipRect& clip) {
        if (clips.empty() || !(clips.back() == clip)) AppendClip(clip);
        return static_cast<int32_t>(clips.size()) - 1;
    }
    // A clip of its own, even when the last one is the same.
    void AppendClip(const ClipRect& clip) {
        clips.push_back(clip);
        hash = HashWords(hash, &clip, sizeof clip);
    }
    // One quad, joining the last command when sprite and clip match.
    void AddQuad(Sprites::Id sprite, int32_t clip, const DrawVertex (&quad)[4]) {
        if (commands.empty() || commands.back().sprite != sprite || commands.back().clip != clip)
            commands.push_back({sprite, static_cast<uint32_t>(vertices.size()), 0, clip});
        ++commands.back().quadCount;
        vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
        hash = HashStep(hash, static_cast<uint64_t>(static_cast<uint32_t>(sprite)) << 32 | static_cast<uint32_t>(clip));
        hash = HashWords(hash, quad, sizeof quad);
    }
    size_t QuadCount() const { return vertices.size() / 4; }

private:
    // `bytes` a multiple of 4.
    static uint64_t HashWords(uint64_t h, const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; bytes >= 8; bytes -= 8, p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            h = HashStep(h, word);
        }
        if (bytes >= 4) {
            uint32_t word;
            std::memcpy(&word, p, 4);
            h = HashStep(h, word);
        }
        return h;
    }
};
static_assert(sizeof(ClipRect) == 16);

}  // namespace engine
