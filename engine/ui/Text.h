#pragma once
// A text drawn over its rect transform's rect: laid out and rasterised by TextRaster in the rect's
// size (one texel per canvas unit), uploaded as a run-time sprite, and redone only when the text,
// size, alignment, spacing, wrap or the rect's size change. The colour tints the raster, so
// fading or recolouring a text costs no rasterising. Not a raycast target unless told.

#include <string>

#include "engine/core/AlphaTarget.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic, public AlphaTarget {
public:
    Text();
    ~Text() override;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int FontSize() const { return style_.size; }
    void SetFontSize(int px) { style_.size = px; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The colour's alpha, for the animator's graphic-alpha tracks.
    Kind AlphaKind() const override { return Kind::Graphic; }
    float Alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }
    TextAnchor Alignment() const { return style_.anchor; }
    void SetAlignment(TextAnchor a) { style_.anchor = a; }
    float LineSpacing() const { return style_.lineSpacing; }
    void SetLineSpacing(float s) { style_.lineSpacing = s; }
    bool Wrap() const { return style_.wrap; }
    void SetWrap(bool on) { style_.wrap = on; }

    // The size the text wants inside `bound` (a component <= 0 unbounded), canvas units.
    Vec2 PreferredSize(Vec2 bound) const;
    TextStyle Style() const;

    // The run-time sprite holding the raster, and how often this text was rasterised.
    const std::string& SpriteName() const { return spriteName_; }
    int RasterCount() const { return raster_.RasterCount(); }

    void EmitUi(QuadSink& sink, float alpha) const override;

private:
    // Rasterises when something changed and hands a new raster to the sprite registry.
    bool Refresh(Vec2 size) const;

    std::string text_;
    TextStyle style_;  // colour kept white: the raster is tinted when drawn
    Color color_ = Color::White();
    std::string spriteName_;
    mutable TextRaster raster_;
    mutable int uploadedRaster_ = -1;
    mutable bool hasPixels_ = false;
};

}  // namespace engine::ui
