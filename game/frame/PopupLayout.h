#pragma once
// The pieces the game's popup templates are built from, so every dialog shares one look: a
// full-screen root, a centred sliced frame, labels and the game's buttons.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class AnimatedButton;

class PopupLayout {
public:
    PopupLayout() = delete;

    static constexpr engine::Color kMessageColor{0.36f, 0.22f, 0.14f, 1};
    static constexpr const char* kFrameSprite = "ui/panel";
    static constexpr const char* kButtonSound = "Button";

    // A root stretched over the whole canvas, with the popup controller's animator.
    static engine::GameObject* MakeRoot(const std::string& name);
    // The centred frame the dialog's content sits on.
    static engine::GameObject* MakeFrame(engine::GameObject* parent, engine::Vec2 size);
    static engine::ui::Text* MakeLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                                       int fontSize, engine::Vec2 position, engine::Vec2 size,
                                       engine::Color color = kMessageColor,
                                       engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleCenter);
    // A picture that only shows: touches on it go through to what lies below.
    static engine::ui::Image* MakePicture(engine::GameObject* parent, const std::string& name,
                                          const std::string& sprite, engine::Vec2 position, engine::Vec2 size);
    // A button on `sprite` with a centred white caption; it plays "Button" when pressed.
    static AnimatedButton* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                                      const std::string& sprite, engine::Vec2 position, engine::Vec2 size);
    // The caption MakeButton gave the button.
    static engine::ui::Text* CaptionOf(const AnimatedButton* button);
};

}  // namespace Vorrendal
