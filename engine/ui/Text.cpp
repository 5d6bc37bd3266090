/*
 * Draws a string as one textured quad over its rectangle. EmitUi asks Refresh for pixels in the
 * rectangle's size, Refresh lets the cached raster decide whether there is work and uploads the
 * image when the raster count has moved, and the quad then carries the live colour.
 */
#include "engine/ui/Text.h"

#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/RuntimeSprites.h"
#include "engine/ui/detail/UiQuads.h"

namespace engine::ui {

Text::Text() : Graphic(false), spriteName_(detail::AcquireRuntimeSprite()) {}

Text::~Text() { detail::ReleaseRuntimeSprite(std::move(spriteName_), hasPixels_); }

TextStyle Text::Style() const {
    TextStyle s = style_;
    s.color = color_;
    return s;
}

Vec2 Text::PreferredSize(Vec2 bound) const { return PreferredTextSize(text_, style_, bound); }

bool Text::Refresh(Vec2 size) const {
    const engine::Image& image = raster_.Raster(text_, style_, size);
    if (raster_.RasterCount() != uploadedRaster_) {
        uploadedRaster_ = raster_.RasterCount();
        // An empty raster is handed over too, so a cleared text frees its pixels.
        if (hasPixels_ || !image.Empty()) Sprites::SetImage(spriteName_, image);
        hasPixels_ = !image.Empty();
    }
    return hasPixels_;
}

void Text::EmitUi(QuadSink& sink, float alpha) const {
    UiRect r;
    // Refresh stands last because it may rasterise: an empty text or a rectangle without area
    // never gets that far.
    if (text_.empty() || !OwnRect(r) || r.width <= 0 || r.height <= 0 || !Refresh(r.Size())) return;
    detail::LocalQuad(sink, GetGameObject(), Sprites::IdOf(spriteName_), Faded(color_, alpha), r.x, r.y,
                      r.x + r.width, r.y + r.height);
}

}  // namespace engine::ui
