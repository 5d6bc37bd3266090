#pragma once
// A CPU image, 8-bit RGBA with straight alpha, rows from the top. Painters draw into it, PNG files
// decode into it, frame capture reads back into it, and Sprites turns one into a sprite.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 From(Color c);
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // Pixels outside read as transparent black and are not written.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 c);
    // Straight-alpha "over" blend of c onto the pixel.
    void Blend(int x, int y, Color c);
    void Fill(Rgba8 c);
    // Pixels with any alpha.
    int CountVisible() const;
    const uint8_t* Data() const { return pixels_.data(); }
    uint8_t* Data() { return pixels_.data(); }
    int Pitch() const { return width_ * 4; }

    // PNG through SDL2_image. A file that fails to decode gives nothing, with the reason in `error`.
    static std::optional<Image> DecodePng(const void* bytes, size_t size, std::string* error = nullptr);
    static std::optional<Image> LoadPng(const std::filesystem::path& path, std::string* error = nullptr);
    bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
