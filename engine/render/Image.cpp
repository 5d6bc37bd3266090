/*
 * Stores pixels in one tightly packed byte vector and moves them to and from PNG through SDL
 * surfaces. Both decoding routes end in one conversion step that fixes the byte order and drops
 * row padding, so the pixel code can count on four bytes in RGBA order. Failures come back as an
 * empty result or false, with a reason if the caller passed an error string.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Copies any surface into an image, converting to byte-ordered RGBA first.
std::optional<Image> FromSurface(SDL_Surface* loaded, std::string* error) {
    // Owns the loaded surface from here and frees it whether or not the conversion works.
    if (!loaded) {
        SetError(error, IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Row by row because SDL may pad its rows, while the image's pitch is exactly four bytes a
    // pixel.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Data() + static_cast<size_t>(y) * image.Pitch(),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(image.Pitch()));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

Rgba8 Rgba8::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The clamped members size the buffer, so a negative width gives an empty image; this relies on
// width_ and height_ being declared before pixels_.
Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    Fill(fill);
}

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::Blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a <= 0) return;
    const Rgba8 d = At(x, y);
    const float da = d.a / 255.0f;
    const float a = c.a + da * (1 - c.a);
    if (a <= 0) return;
    // Dividing by the combined alpha keeps the colour straight: half-opaque white over a clear
    // pixel gives 1 * 0.5 / 0.5 = 1, still white at alpha 0.5, while over opaque black it gives
    // 0.5 at alpha 1.
    const auto mix = [&](float src, uint8_t dst) { return (src * c.a + dst / 255.0f * da * (1 - c.a)) / a; };
    Set(x, y, Rgba8::From({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), a}));
}

void Image::Fill(Rgba8 c) {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

int Image::CountVisible() const {
    int n = 0;
    for (size_t i = 3; i < pixels_.size(); i += 4) n += pixels_[i] != 0;
    return n;
}

std::optional<Image> Image::DecodePng(const void* bytes, size_t size, std::string* error) {
    if (!bytes || size == 0) {
        SetError(error, "no data");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    // The 1 hands rw to SDL_image, which closes it even when loading fails.
    return FromSurface(rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr, error);
}

std::optional<Image> Image::LoadPng(const std::filesystem::path& path, std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    return FromSurface(IMG_LoadTyped_RW(rw, 1, "PNG"), error);
}

bool Image::SavePng(const std::filesystem::path& path, std::string* error) const {
    if (Empty()) {
        SetError(error, "empty image");
        return false;
    }
    // The surface borrows this image's pixels without copying, so freeing it leaves them alone;
    // the const_cast holds because saving only reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                              32, Pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!ok) SetError(error, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
