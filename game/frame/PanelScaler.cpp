/*
 * Computes one uniform scale from the root object's rectangle and sets it on the panel. It runs on
 * activation and again when the parent changes, since a panel may be activated before it is placed
 * under its canvas.
 */
#include "game/frame/PanelScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Vorrendal {

void PanelScaler::OnCreated() { panel = GetComponent<engine::ui::RectTransform>(); }

void PanelScaler::OnActivated() { applyPanelScale(); }

void PanelScaler::OnParentChanged() {
    if (Enabled()) applyPanelScale();
}

void PanelScaler::applyPanelScale() {
    engine::GameObject* self = GetGameObject();
    engine::GameObject* parent = self->Parent();
    engine::GameObject* root = self->Root();
    // Still on its own (or under a holder named like the root): not inside a canvas yet.
    if (!parent || parent->Name() == root->Name()) return;
    const engine::ui::RectTransform* rootRect = root->GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* target = panel.Get();
    // Without a root rectangle there is nothing to measure, so the current scale stays.
    if (!rootRect || !target) return;
    const engine::ui::UiRect r = rootRect->Rect();
    float s = 1;
    switch (scaleMode) {
    case PanelScaleMode::Horizontal: s = r.width / widthParameter; break;
    case PanelScaleMode::Vertical: s = r.height / heightParameter; break;
    // The smaller ratio keeps the reference layout within both sides: a root of 1440 by 2160 gives
    // min(1.333, 1.125) = 1.125.
    case PanelScaleMode::Both: s = std::min(r.width / widthParameter, r.height / heightParameter); break;
    case PanelScaleMode::None: s = 1; break;
    }
    target->GetGameObject()->SetLocalScale({s, s, s});
}

}  // namespace Vorrendal
