/*
 * Keeps a switch's state, its checkmark and its group in step. A change writes the state and
 * updates the graphic before any notice goes out, so listeners already see the new state. When a
 * toggle in an active group turns on, the others go off first and raise their notices before the
 * toggle raises its own.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::ui {

bool Toggle::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

void Toggle::SetGroup(ToggleGroup* group) {
    // The old group is left first, so a toggle is not listed in two groups. Passing the current
    // group again changes nothing in its list, as Register skips duplicates.
    if (ToggleGroup* old = group_.Get(); old && old != group) old->Unregister(this);
    group_ = group;
    if (!group) return;
    group->Register(this);
    if (isOn_ && IsActiveAndEnabled()) group->NotifyToggleOn(this, true);
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEvent& e) {
    if (e.button == 0 && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnActivated() {
    // Back on while on: the others of the group make way.
    if (ToggleGroup* g = group_.Get(); g && isOn_) g->NotifyToggleOn(this, true);
    ShowState();
}

void Toggle::OnDestroyed() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.Get();
    // While the toggle or the group is inactive the group's rules rest, so two members can be on
    // together until OnActivated settles it.
    const bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The last one on stays on in a group that cannot be switched off.
    if (grouped && !on && !g->AllowSwitchOff()) {
        // Refuses only when this is the sole active toggle that is on; if two are on, either may
        // still go off.
        const auto lit = g->ActiveToggles();
        if (lit.size() == 1 && lit.front() == this) return;
    }
    isOn_ = on;
    ShowState();
    if (grouped && on) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged_.Raise(isOn_);
}

void Toggle::ShowState() const {
    if (Graphic* graphic = graphic_.Get()) graphic->SetEnabled(isOn_);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& ref : toggles_)
        if (Toggle* t = ref.Get(); t && t->IsOn() && t->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& ref : toggles_)
        if (Toggle* t = ref.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Loops over a copy of the members, so a listener may join or leave the group meanwhile.
    // Writing the state directly bypasses the refusal in Set.
    for (Toggle* t : Toggles()) {
        if (!t->isOn_) continue;
        t->isOn_ = false;
        t->ShowState();
        if (notify) t->onValueChanged_.Raise(false);
    }
}

void ToggleGroup::OnStarted() {
    if (allowSwitchOff_ || AnyTogglesOn()) return;
    for (Toggle* t : Toggles())
        if (t->IsActiveAndEnabled()) {
            // Goes through SetIsOn, so this automatic choice raises a notice like a click does.
            t->SetIsOn(true);
            return;
        }
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Entries whose toggle no longer exists are swept out along the way.
    std::erase_if(toggles_, [t](const Ref<Toggle>& ref) { return ref.Get() == t || !ref; });
}

// Members that are not active keep their state until they come back (see Toggle::OnActivated).
void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t == on || !t->isOn_ || !t->IsActiveAndEnabled()) continue;
        t->isOn_ = false;
        t->ShowState();
        if (notify) t->onValueChanged_.Raise(false);
    }
}

}  // namespace engine::ui
