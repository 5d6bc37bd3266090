#pragma once
// The shared shape of the economy's stand-in dialogs: a frame, a message and a close button.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/PopupLayout.h"

namespace Vorrendal {

class PlaceholderPopupLayout {
public:
    PlaceholderPopupLayout() = delete;

    static constexpr engine::Vec2 kFrameSize{860, 620};

    // The close button in the frame's top right corner, wired to the popup's own handler.
    template <class T> static AnimatedButton* MakeCloseButton(engine::GameObject* frame, T* popup) {
        AnimatedButton* close = PopupLayout::MakeButton(frame, "CloseButton", "X", "ui/button/red",
                                                        {kFrameSize.x / 2 - 60, kFrameSize.y / 2 - 60}, {110, 110});
        close->onClick.Add(popup, &T::onCloseButtonPressed);
        return close;
    }

    // A dialog of type T that only shows `message`.
    template <class T> static engine::GameObject* BuildMessagePopup(const std::string& name, const std::string& message) {
        engine::GameObject* root = PopupLayout::MakeRoot(name);
        auto* popup = root->AddComponent<T>();
        engine::GameObject* frame = PopupLayout::MakeFrame(root, kFrameSize);
        popup->txtMessage = PopupLayout::MakeLabel(frame, "Message", message, 60, {0, 20}, {740, 260});
        MakeCloseButton(frame, popup);
        return root;
    }
};

}  // namespace Vorrendal
