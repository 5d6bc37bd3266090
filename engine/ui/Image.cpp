#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : amount > 1 ? 1 : amount; }

bool CanvasGroup::InteractableAt(const GameObject* o) {
    for (; o; o = o->Parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable_) return false;
    return true;
}

}  // namespace engine::ui
