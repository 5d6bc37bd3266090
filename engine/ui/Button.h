#pragma once
// A clickable widget: a left click on it, or a call to Click, raises onClick while the button is
// interactable, which also needs every canvas group above it to be interactable.

#include "engine/core/Component.h"
#include "engine/core/Notice.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Button : public Component, public PointerHandler {
public:
    // Add, Remove and Clear (remove all) handlers here.
    Notice<>& OnClick() { return onClick_; }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag, active and enabled, and no non-interactable group above it.
    bool IsInteractable() const;

    // As if clicked by the player: nothing happens unless interactable.
    void Click();

    void OnPointerClick(const PointerEvent& e) override;

protected:
    // Raises onClick; a widget overrides it to filter or delay clicks.
    virtual void HandleClick() { onClick_.Raise(); }

private:
    Notice<> onClick_;
    bool interactable_ = true;
};

}  // namespace engine::ui
