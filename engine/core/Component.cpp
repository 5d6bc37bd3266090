/*
 * Passes enabling and routine calls on to the world of the owning object, so a component must be
 * attached to one before they are used.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->GetWorld().RefreshComponent(this);
}

// An override should not call its base version here: that would mark the hook as absent for a
// class that has it.
void Component::OnActivated() { noActivated_ = true; }
void Component::OnDeactivated() { noDeactivated_ = true; }
void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }
void Component::OnParentChanged() { noParentChanged_ = true; }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_->GetWorld().StartRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() { gameObject_->GetWorld().StopRoutinesOf(this); }

}  // namespace engine
