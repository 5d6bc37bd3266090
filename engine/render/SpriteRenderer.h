#pragma once
// A named sprite drawn at its object's transform: 100 sprite pixels per world unit, placed by a
// pivot (0..1 of its size, the centre by default), tinted, optionally flipped. Sliced sprites keep
// their borders at full size while the middle stretches to the drawn size.

#include <string>

#include "engine/core/AlphaTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer, public AlphaTarget {
public:
    static constexpr float kPixelsPerUnit = 100;

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(const std::string& name);

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // The tint's alpha, for the animator's graphic-alpha tracks.
    Kind AlphaKind() const override { return Kind::Graphic; }
    float Alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }

    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    SpriteDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
    // World units before the transform's scale. Simple mode draws at the sprite's own size unless
    // one is set; sliced mode needs one.
    Vec2 Size() const;
    void SetSize(Vec2 size) { size_ = size; }

    void EmitQuads(QuadSink& sink) const override;

private:
    std::string sprite_;
    mutable Sprites::Id id_ = -1;  // looked up at first draw
    Color color_ = Color::White();
    Vec2 pivot_{0.5f, 0.5f};
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vec2 size_{};  // zero: the sprite's own
};

}  // namespace engine
