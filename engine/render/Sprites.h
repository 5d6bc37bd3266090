#pragma once
// Sprites by name. A PNG under resources/sprites named like the sprite ("hero/idle" ->
// sprites/hero/idle.png) is used when it decodes; otherwise the painter registered under the name
// draws it on the CPU (see Painting.h). Either happens once, at first use; back ends upload a
// sprite again only when its version changes. An unknown name gets a magenta-and-black
// placeholder and one warning. The engine paints only "white" and "circle" itself; a game
// registers the rest at start-up. Main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Slice borders in pixels: the parts that keep their size when a sliced sprite stretches.
struct SpriteBorder {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct SpriteData {
    std::string name;
    Image image;
    SpriteBorder border;
    uint64_t version = 0;  // changes whenever the pixels do
    bool placeholder = false;
};

class Sprites {
public:
    using Id = int;
    using Painter = std::function<Image()>;

    // A later registration under the same name replaces the painter (and repaints at next use).
    static void Register(std::string name, Painter painter, SpriteBorder border = {});
    static bool HasPainter(std::string_view name);
    // Every painted name, sorted: the engine's own and every registered one.
    static std::vector<std::string> PainterNames();

    // A stable id per name, given out once; drawing refers to sprites by id.
    static Id IdOf(std::string_view name);
    // Paints or loads on first use.
    static const SpriteData& Get(Id id);
    static const SpriteData& Get(std::string_view name) { return Get(IdOf(name)); }

    // A CPU image becomes (or replaces) the sprite of that name at run time.
    static void SetImage(std::string_view name, Image image, SpriteBorder border = {});

    // Where image files are looked for; the resources folder's "sprites" unless set.
    static void SetFileFolder(std::optional<std::filesystem::path> folder);

    // Counts every change that may alter some sprite's pixels: painted, read, set, or marked to be
    // painted again. A back end that saw the same count last frame has the same pixels to draw.
    static uint64_t Generation();

    // Counters for the benchmark and tests: sprites painted, image files read.
    static uint64_t PaintCount();
    static uint64_t FileLoadCount();
};

}  // namespace engine
