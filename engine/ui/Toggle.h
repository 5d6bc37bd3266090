#pragma once
// An on/off switch: a left click on it, or a call to SetIsOn, flips it and raises onValueChanged
// with the new state. Clicks need it to be interactable, like a button (every canvas group above
// it too). Inside a group, turning one toggle on turns the others off, and the one that is on
// cannot be clicked off unless the group allows switching off.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

class Toggle : public Component, public PointerHandler {
public:
    Notice<bool>& OnValueChanged() { return onValueChanged_; }

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the state changes; the group then turns the others off.
    void SetIsOn(bool on) { Set(on, true); }
    // The same without the notice (the group still keeps one on at most).
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag, active and enabled, and no non-interactable group above it.
    bool IsInteractable() const;

    ToggleGroup* Group() const { return group_.Get(); }
    // Joins (or with null leaves) a group; joining while on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    // The checkmark: enabled exactly while the toggle is on.
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEvent& e) override;

protected:
    void OnActivated() override;
    void OnDestroyed() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowState() const;

    Notice<bool> onValueChanged_;
    bool isOn_ = false;
    bool interactable_ = true;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

// Keeps at most one of its toggles on. Only active, enabled toggles count.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    bool AnyTogglesOn() const;
    // The active toggles that are on (one at most, unless set without the group's say).
    std::vector<Toggle*> ActiveToggles() const;
    // Every member, in the order they joined.
    std::vector<Toggle*> Toggles() const;
    // Turns every member off, with notices, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

protected:
    // Without switching off, a group with members but none on turns its first active one on.
    void OnStarted() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // `on` was turned on: the others go off, each raising its notice when `notify`.
    void NotifyToggleOn(Toggle* on, bool notify);

    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine::ui
