#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

void SpriteRenderer::SetSprite(const std::string& name) {
    if (name == sprite_) return;  // pooled bubbles set their own sprite back on every return
    sprite_ = name;
    id_ = -1;
}

Vec2 SpriteRenderer::Size() const {
    if (size_.x > 0 && size_.y > 0) return size_;
    if (sprite_.empty()) return {};
    if (id_ < 0) id_ = Sprites::IdOf(sprite_);
    const Image& image = Sprites::Get(id_).image;
    return {static_cast<float>(image.Width()) / kPixelsPerUnit, static_cast<float>(image.Height()) / kPixelsPerUnit};
}

void SpriteRenderer::EmitQuads(QuadSink& sink) const {
    if (sprite_.empty()) return;
    if (id_ < 0) id_ = Sprites::IdOf(sprite_);
    const SpriteData& sprite = Sprites::Get(id_);
    const Vec2 size = Size();
    if (size.x <= 0 || size.y <= 0) return;

    // Local x and y of the column and row edges, and their texture coordinates (v down the image).
    float xs[4] = {0, size.x, size.x, size.x}, us[4] = {0, 1, 1, 1};
    float ys[4] = {0, size.y, size.y, size.y}, vs[4] = {1, 0, 0, 0};
    int cells = 1;
    if (drawMode_ == SpriteDrawMode::Sliced && sprite.border != SpriteBorder{}) {
        const float w = static_cast<float>(sprite.image.Width()), h = static_cast<float>(sprite.image.Height());
        // Borders shrink together when the drawn size is smaller than both of them.
        const float bl = sprite.border.left / kPixelsPerUnit, br = sprite.border.right / kPixelsPerUnit;
        const float bb = sprite.border.bottom / kPixelsPerUnit, bt = sprite.border.top / kPixelsPerUnit;
        const float fx = std::min(1.0f, size.x / std::max(bl + br, 1e-6f));
        const float fy = std::min(1.0f, size.y / std::max(bb + bt, 1e-6f));
        xs[1] = bl * fx, xs[2] = size.x - br * fx;
        us[1] = sprite.border.left / w, us[2] = 1 - sprite.border.right / w;
        ys[1] = bb * fy, ys[2] = size.y - bt * fy;
        vs[0] = 1, vs[1] = 1 - sprite.border.bottom / h, vs[2] = sprite.border.top / h, vs[3] = 0;
        cells = 3;
    }
    if (cells == 1) xs[1] = size.x, ys[1] = size.y, vs[1] = 0;

    // One placement per sprite: world = position + rotation(scale * local).
    const GameObject* o = GetGameObject();
    const Vec3 position = o->Position(), scale = o->LossyScale();
    const float degrees = o->RotationZ();
    float cs = 1, sn = 0;
    if (degrees != 0) {
        // As the transform turns points, so sprites and hit tests agree.
        const double radians = degrees * std::numbers::pi / 180.0;
        cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
    }
    const Vec2 shift{-pivot_.x * size.x, -pivot_.y * size.y};
    const auto at = [&](float x, float y) {
        const float lx = (x + shift.x) * scale.x, ly = (y + shift.y) * scale.y;
        return Vec3{position.x + lx * cs - ly * sn, position.y + lx * sn + ly * cs, position.z};
    };
    const auto u = [&](int i) { return flipX_ ? 1 - us[i] : us[i]; };
    const auto v = [&](int i) { return flipY_ ? 1 - vs[i] : vs[i]; };
    const Rgba8 c = Rgba8::From(color_);
    const Rgba8 colors[4] = {c, c, c, c};
    for (int row = 0; row < cells; ++row)
        for (int col = 0; col < cells; ++col) {
            const float x0 = xs[col], x1 = xs[col + 1], y0 = ys[row], y1 = ys[row + 1];
            if (x1 <= x0 || y1 <= y0) continue;
            const Vec3 corners[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
            const Vec2 uv[4] = {{u(col), v(row)}, {u(col + 1), v(row)}, {u(col + 1), v(row + 1)}, {u(col), v(row + 1)}};
            sink.Quad(id_, corners, uv, colors);
        }
}

}  // namespace engine
