#pragma once
// The economy's stand-in dialogs until their real contents come: a frame, a message and a close
// button. A stand-in derives from it and names its template and message.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/Popup.h"
#include "game/frame/PopupLayout.h"

namespace Vorrendal {

class PlaceholderPopup : public Popup {
public:
    static constexpr engine::Vec2 kFrameSize{860, 620};

    engine::Ref<engine::ui::Text> txtMessage;

    void onCloseButtonPressed() { Close(); }

    // The close button in the frame's top right corner, wired to the popup's own handler.
    template <class T> static AnimatedButton* MakeCloseButton(engine::GameObject* frame, T* popup) {
        AnimatedButton* close = PopupLayout::MakeButton(frame, "CloseButton", "X", "ui/button/red",
                                                        {kFrameSize.x / 2 - 60, kFrameSize.y / 2 - 60}, {110, 110});
        close->onClick.Add(popup, static_cast<void (T::*)()>(&T::onCloseButtonPressed));
        return close;
    }

    // The template of a stand-in T that only shows its message.
    template <class T> static engine::GameObject* BuildMessagePopup(const std::string& name) {
        engine::GameObject* root = PopupLayout::MakeRoot(name);
        auto* popup = root->AddComponent<T>();
        engine::GameObject* frame = PopupLayout::MakeFrame(root, kFrameSize);
        popup->txtMessage = PopupLayout::MakeLabel(frame, "Message", T::kMessage, 60, {0, 20}, {740, 260});
        MakeCloseButton(frame, popup);
        return root;
    }
};

}  // namespace Vorrendal
