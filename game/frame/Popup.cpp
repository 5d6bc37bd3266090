#include "game/frame/Popup.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/frame/BaseScreen.h"

namespace Vorrendal {

namespace {

engine::Routine DestroyAfter(engine::GameObject* object, float seconds) {
    co_await engine::Seconds(seconds);
    // The routine belongs to a component of this object, so the object is still there.
    object->GetWorld().Destroy(object);
}

}  // namespace

void Popup::OnCreated() { animator_ = GetComponent<engine::Animator>(); }

void Popup::OnStarted() {
    OnlineEventsListener::OnStarted();
    OnOpen.Raise();
}

void Popup::Update() {
    if (!closeOnOutsideTouch) return;
    if (engine::Input::TouchCount() > 0 || engine::Input::GetMouseButtonDown(0)) Close();
}

void Popup::Close() {
    bool success = false;
    Close(success);
}

void Popup::Close(bool& success) {
    // Once closed, a held finger or a second tap on a close button must not run the close again.
    if (closing_) {
        success = false;
        return;
    }
    BaseScreen* screen = ParentScreen.Get();
    if (screen && !screen->isPopupOnTop(this)) {
        success = false;
        return;
    }
    success = true;
    if (screen) screen->ClosePopup(this);
    closing_ = true;
    OnClose.Raise();
    engine::GameObject* object = GetGameObject();
    if (object->IsDestroyRequested()) return;
    engine::Animator* anim = animator_.Get();
    if (!anim) {
        object->GetWorld().Destroy(object);
        return;
    }
    anim->Play(kCloseState);
    if (IsActiveAndEnabled()) {
        StartRoutine(DestroyAfter(object, kDestroyDelay));
    } else {
        // A routine cannot run on an inactive popup; it would never go.
        object->GetWorld().Destroy(object);
    }
}

}  // namespace Vorrendal
