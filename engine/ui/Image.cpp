/*
 * Turns an image's rect, tint and fill into quads for the sink, and answers whether the canvas
 * groups above an object let it be used. Drawing only reads the image's state, so a new fill shows
 * at the next emit.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiQuads.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : amount > 1 ? 1 : amount; }

void Image::EmitUi(QuadSink& sink, float alpha) const {
    UiRect r;
    if (!OwnRect(r)) return;
    const GameObject* o = GetGameObject();
    const Sprites::Id id = Sprites::IdOf(sprite_);
    const Rgba8 c = Faded(color_, alpha);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    switch (type_) {
    case ImageType::Simple:
        detail::LocalQuad(sink, o, id, c, x0, y0, x1, y1);
        break;
    case ImageType::Filled:
        // The last four arguments shrink with the quad, so the sprite is cut off rather than
        // squeezed: 200 units wide at 0.25 gives a quad 50 wide that ends at 0.25 across.
        if (fillMethod_ == FillMethod::Horizontal)
            detail::LocalQuad(sink, o, id, c, x0, y0, x0 + r.width * fillAmount_, y1, 0, 0, fillAmount_, 1);
        else
            detail::LocalQuad(sink, o, id, c, x0, y0, x1, y0 + r.height * fillAmount_, 0, 0, 1, fillAmount_);
        break;
    case ImageType::Sliced:
        detail::SlicedQuads(sink, o, id, c, x0, y0, x1, y1);
        break;
    }
}

bool CanvasGroup::InteractableAt(const GameObject* o) {
    for (; o; o = o->Parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable_) return false;
    return true;
}

}  // namespace engine::ui
