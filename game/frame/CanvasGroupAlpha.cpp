/*
 * Looks up the object's canvas group on each call; without one, reads give 1 and writes do
 * nothing.
 */
#include "game/frame/CanvasGroupAlpha.h"

#include "engine/ui/Image.h"

namespace Vorrendal {

float CanvasGroupAlpha::Alpha() const {
    const auto* group = GetComponent<engine::ui::CanvasGroup>();
    return group ? group->Alpha() : 1.0f;
}

void CanvasGroupAlpha::SetAlpha(float alpha) {
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->SetAlpha(alpha);
}

}  // namespace Vorrendal
