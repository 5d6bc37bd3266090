#pragma once
// One frame's drawing, built by RenderSystem and handed to a back end: quads of textured,
// coloured vertices in logical screen pixels (y up), already in draw order. Consecutive commands
// on the same sprite can go to the GPU as one batch.

#include <cstdint>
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

struct DrawCommand {
    Sprites::Id sprite = 0;
    uint32_t firstVertex = 0;
    uint32_t quadCount = 0;  // four vertices each
};

struct DrawList {
    Color clearColor{24 / 255.0f, 28 / 255.0f, 48 / 255.0f, 1};
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;

    void Clear() {
        commands.clear();
        vertices.clear();
    }
    size_t QuadCount() const { return vertices.size() / 4; }
};

}  // namespace engine
